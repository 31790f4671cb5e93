// SPDX-License-Identifier: MIT
// kr820-cli serve against emulated meters, a real mosquitto broker with a subscriber and a
// scrape of its /metrics: two meters at once, one unplugged while the other's readings go on; a
// meter plugged in later taken up; SIGTERM ending it with 0 and "offline" retained.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

#include "cli/cli_arguments.h"
#include "cli/serve_options.h"
#include "cli/stable_device_name.h"
#include "cli_child.h"
#include "cli_rig.h"
#include "local_servers.h"

namespace kr820::testing {
namespace {

using cli::ExitCode;

QString Broker(const RunningBroker& broker) {
    return QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.Port());
}

int Count(const Subscriber& subscriber, const std::string& topic) {
    return static_cast<int>(subscriber.On(topic).size());
}

std::string Last(const Subscriber& subscriber, const std::string& topic) {
    const std::vector<ReceivedMessage> messages = subscriber.On(topic);
    return messages.empty() ? std::string() : messages.back().payload;
}

// What a subscriber that comes later is given: the retained message of `topic`.
std::string Retained(int port, const std::string& topic) {
    Subscriber later(port, "kr820/#", "kr820-test-later");
    EXPECT_TRUE(later.WaitSubscribed());
    const auto retained = [&]() -> std::string {
        for (const ReceivedMessage& message : later.On(topic))
            if (message.retained) return message.payload;
        return {};
    };
    WaitFor([&] { return !retained().empty(); }, 5000);
    return retained();
}

// The lines of a scrape that begin with `series` and name `meter`.
QStringList Series(const QByteArray& scrape, const QString& series, const QString& meter) {
    QStringList found;
    for (const QString& line : QString::fromUtf8(scrape).split(u'\n'))
        if (line.startsWith(series + u'{') &&
            line.contains(QStringLiteral("meter=\"%1\"").arg(meter)))
            found << line;
    return found;
}

TEST(CliServe, TwoMetersServedAtOnceTheOtherGoesOnWhenOneIsUnplugged) {
    KR820_SKIP_WITHOUT("mosquitto");
    RunningBroker broker;
    ASSERT_TRUE(broker.Start());
    Subscriber subscriber(broker.Port());
    ASSERT_TRUE(subscriber.WaitSubscribed());
    CliRig rig;  // its meter is "oven"
    emulator::MeterState hot;
    hot.t1.tenthsC = 2154;
    rig.meter->SetState(hot);
    auto bath = StartEmulator();
    const int metricsPort = FreeLoopbackPort();

    int ovenBeforeUnplug = -1;
    QByteArray scrape;
    QTimer script;
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (ovenBeforeUnplug < 0) {
            if (Count(subscriber, "kr820/oven/t1") >= 3 &&
                Count(subscriber, "kr820/bath/t1") >= 3) {
                bath->Unplug();
                ovenBeforeUnplug = Count(subscriber, "kr820/oven/t1");
            }
        } else if (scrape.isEmpty() && Last(subscriber, "kr820/bath/availability") == "offline" &&
                   Count(subscriber, "kr820/oven/t1") >= ovenBeforeUnplug + 5) {
            script.stop();
            scrape = HttpGet(QStringLiteral("http://127.0.0.1:%1/metrics").arg(metricsPort));
            rig.stop.Request();
        }
    });
    script.start(20);
    QTimer::singleShot(60000, [&] { rig.stop.Request(); });  // never a hung test

    EXPECT_EQ(rig.Run({"serve", "--device", PathOf(*rig.meter) + "=oven", "--device",
                       PathOf(*bath) + "=bath", "--mqtt", Broker(broker), "--metrics",
                       QString::number(metricsPort)},
                      false),
              ExitCode::Success)
        << rig.Err().toStdString();

    ASSERT_GE(ovenBeforeUnplug, 3) << "both meters' readings never reached the broker";
    EXPECT_GE(Count(subscriber, "kr820/oven/t1"), ovenBeforeUnplug + 5);
    EXPECT_EQ(Last(subscriber, "kr820/oven/t1"), "215.4");
    EXPECT_FALSE(subscriber.On("homeassistant/sensor/kr820_oven_t1/config").empty());
    EXPECT_FALSE(subscriber.On("homeassistant/sensor/kr820_bath_t1/config").empty());

    ASSERT_FALSE(scrape.isEmpty());
    EXPECT_EQ(Series(scrape, "kr820_up", "oven"), QStringList{"kr820_up{meter=\"oven\"} 1"});
    EXPECT_EQ(Series(scrape, "kr820_up", "bath"), QStringList{"kr820_up{meter=\"bath\"} 0"});
    EXPECT_EQ(Series(scrape, "kr820_temperature_celsius", "oven").size(), 2)
        << scrape.toStdString();
    EXPECT_TRUE(Series(scrape, "kr820_temperature_celsius", "bath").isEmpty());

    // Stopped: both said offline (the broker hands it on after serve returned), and a later
    // subscriber is told so.
    EXPECT_TRUE(WaitFor([&] { return Last(subscriber, "kr820/oven/availability") == "offline"; },
                        5000))
        << Last(subscriber, "kr820/oven/availability");
    EXPECT_EQ(Retained(broker.Port(), "kr820/oven/availability"), "offline");
}

TEST(CliServe, ADeviceAnsweringAsAnotherModelIsNamedAndNeverPublished) {
    KR820_SKIP_WITHOUT("mosquitto");
    RunningBroker broker;
    ASSERT_TRUE(broker.Start());
    Subscriber subscriber(broker.Port());
    ASSERT_TRUE(subscriber.WaitSubscribed());
    auto oven = StartEmulator();
    auto other = StartEmulator();
    other->SetModelReply(std::string{'\x02', 'K', '9', '9', '9', '\x03'});

    CliChild child;
    child.Start({"serve", "--device", PathOf(*oven) + "=oven", "--device",
                 PathOf(*other) + "=other", "--mqtt", Broker(broker)});
    // Once the oven has published a few times, the other device has been asked and polled too.
    EXPECT_TRUE(WaitFor(
        [&] { return Count(subscriber, "kr820/oven/t1") >= 3 && Polls(*other) >= 3; }, 30000));
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(child.ExitCode(), 0);

    EXPECT_EQ(Count(subscriber, "kr820/other/t1"), 0);
    EXPECT_EQ(Count(subscriber, "kr820/other/state"), 0);
    EXPECT_NE(Last(subscriber, "kr820/other/availability"), "online");
    const QString err = child.Err();
    EXPECT_EQ(err.count(QString("'%1' answers as model 999, not as a KR820").arg(PathOf(*other))),
              1)
        << err.toStdString();
    EXPECT_FALSE(err.contains("other: the meter answers")) << err.toStdString();
}

TEST(CliServe, AMeterPluggedInLaterIsTakenUp) {
    QTemporaryDir dir;
    const QString link = dir.filePath("meter");
    qputenv("KR820_PORTS", link.toUtf8());
    CliRig rig;
    const int metricsPort = FreeLoopbackPort();
    QByteArray scrape;
    QTimer script;
    int looks = 0;
    QObject::connect(&script, &QTimer::timeout, [&] {
        // The first rounds find nothing; then the meter appears.
        if (++looks == 10) {
            ASSERT_TRUE(rig.meter->MakeSymlink(link.toStdString(), nullptr));
        }
        if (looks < 10) return;
        const QByteArray now =
            HttpGet(QStringLiteral("http://127.0.0.1:%1/metrics").arg(metricsPort), 2000);
        if (!Series(now, "kr820_temperature_celsius", link).isEmpty()) {
            scrape = now;
            script.stop();
            rig.stop.Request();
        }
    });
    script.start(100);
    QTimer::singleShot(60000, [&] { rig.stop.Request(); });
    const ExitCode result = rig.Run({"serve", "--metrics", QString::number(metricsPort)}, false);
    qunsetenv("KR820_PORTS");
    EXPECT_EQ(result, ExitCode::Success) << rig.Err().toStdString();
    EXPECT_EQ(Series(scrape, "kr820_up", link),
              QStringList{QStringLiteral("kr820_up{meter=\"%1\"} 1").arg(link)})
        << scrape.toStdString();
}

TEST(CliServe, SigtermEndsItWithZeroAndOfflineRetained) {
    KR820_SKIP_WITHOUT("mosquitto");
    RunningBroker broker;
    ASSERT_TRUE(broker.Start());
    Subscriber subscriber(broker.Port());
    ASSERT_TRUE(subscriber.WaitSubscribed());
    auto meter = StartEmulator();
    CliChild child;
    child.Start({"serve", "--device", PathOf(*meter) + "=oven", "--mqtt", Broker(broker)});
    ASSERT_TRUE(WaitFor([&] { return Count(subscriber, "kr820/oven/t1") >= 1; }))
        << child.Err().toStdString();
    EXPECT_EQ(Last(subscriber, "kr820/oven/availability"), "online");
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(child.ExitCode(), 0) << child.Err().toStdString();
    EXPECT_TRUE(child.Err().contains("kr820.serve: oven: the meter answers on"))
        << child.Err().toStdString();
    EXPECT_EQ(Retained(broker.Port(), "kr820/oven/availability"), "offline");
}

TEST(CliServe, AnAlarmCommandIsToldWhichMeterRaisedIt) {
    QTemporaryDir dir;
    const QString log = dir.filePath("alarms");
    CliRig rig;
    emulator::MeterState hot;
    hot.t1.tenthsC = 351;
    rig.meter->SetState(hot);
    QTimer script;
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (QFileInfo(log).size() > 0) rig.stop.Request();
    });
    script.start(20);
    QTimer::singleShot(60000, [&] { rig.stop.Request(); });
    EXPECT_EQ(rig.Run({"serve", "--device", PathOf(*rig.meter) + "=Tom's oven", "--alarm", "t1>30",
                       "--on-alarm", "echo \"$KR820_METER $KR820_ALARM $KR820_KIND\" >> " + log},
                      false),
              ExitCode::Success)
        << rig.Err().toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Tom's oven raised high\n");
}

TEST(CliServe, OptionsThatCannotWorkAreRefused) {
    for (const QStringList& options :
         {QStringList{}, QStringList{"--metrics", ""},
          QStringList{"--mqtt", "mqtt://lab:secret@broker"},
          QStringList{"--mqtt", "mqtt://broker", "--mqtt-ca", "ca.pem"},
          QStringList{"--metrics", "9820", "--mqtt-user", "lab"},
          QStringList{"--mqtt", "mqtt://broker", "--mqtt-queue", "0"},
          QStringList{"--metrics", "9820", "--device", "/dev/ttyUSB0="},
          QStringList{"--metrics", "9820", "--device", "/dev/a=x", "--device", "/dev/b=x"},
          QStringList{"--metrics", "9820", "--mqtt-password", "secret"},
          // An empty device (a script's unset variable) names none: it is no "search them all".
          QStringList{"--metrics", "9820", "--device", ""},
          QStringList{"--metrics", "9820", "--device", "=oven"},
          QStringList{"--metrics", "9820", "--device", " =oven"}, QStringList{"--metrics", "99999"},
          QStringList{"--metrics", "[::1"},
          QStringList{"--mqtt", "mqtt://broker", "--mqtt-password-file", "password"}}) {
        CliRig rig;
        EXPECT_EQ(rig.Run(QStringList{"serve"} + options, false), ExitCode::Usage)
            << options.join(' ').toStdString();
        EXPECT_TRUE(rig.Err().contains("Try 'kr820-cli serve --help'.")) << rig.Err().toStdString();
        EXPECT_TRUE(rig.meter->ReceivedBodies().empty()) << options.join(' ').toStdString();
    }
    CliRig unreadable;
    EXPECT_EQ(unreadable.Run({"serve", "--mqtt", "mqtt://127.0.0.1:1", "--mqtt-user", "lab",
                              "--mqtt-password-file", "/nonexistent/password"},
                             false),
              ExitCode::Failed);
    EXPECT_TRUE(unreadable.Err().contains("/nonexistent/password"))
        << unreadable.Err().toStdString();
}

// A file or an address serve cannot use ends it at the start, exit 1 with the reason, rather
// than a service that runs on and feeds nothing.
TEST(CliServe, AFileOrAnAddressThatCannotBeUsedEndsItAtTheStart) {
    CliRig missingCa;
    EXPECT_EQ(missingCa.Run({"serve", "--mqtt", "mqtts://127.0.0.1:1", "--mqtt-ca",
                             "/nonexistent/ca.pem", "--metrics", "127.0.0.1:0"},
                            false),
              ExitCode::Failed);
    EXPECT_TRUE(missingCa.Err().contains("/nonexistent/ca.pem")) << missingCa.Err().toStdString();

    QTemporaryDir dir;
    QFile empty(dir.filePath("password"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    CliRig emptyPassword;
    EXPECT_EQ(emptyPassword.Run({"serve", "--mqtt", "mqtt://127.0.0.1:1", "--mqtt-user", "lab",
                                 "--mqtt-password-file", empty.fileName()},
                                false),
              ExitCode::Failed);
    EXPECT_TRUE(emptyPassword.Err().contains("holds no password"))
        << emptyPassword.Err().toStdString();

    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(taken.serverPort());
    CliRig inUse;
    EXPECT_EQ(inUse.Run({"serve", "--metrics", address}, false), ExitCode::Failed);
    EXPECT_TRUE(inUse.Err().contains(address)) << inUse.Err().toStdString();
    EXPECT_TRUE(inUse.Err().contains("already in use")) << inUse.Err().toStdString();
}

std::vector<QJsonObject> States(const Subscriber& subscriber, const std::string& topic) {
    std::vector<QJsonObject> states;
    for (const ReceivedMessage& message : subscriber.On(topic))
        states.push_back(
            QJsonDocument::fromJson(QByteArray::fromStdString(message.payload)).object());
    return states;
}

// A meter whose alarm is raised by its first reading: the first state is that reading, with
// the alarm, in the meter's unit; and the alarm command gets no password in its environment.
TEST(CliServe, TheFirstStateIsTheReadingThatRaisedTheAlarmAndTheCommandGetsNoPassword) {
    KR820_SKIP_WITHOUT("mosquitto");
    RunningBroker broker;
    ASSERT_TRUE(broker.Start());
    Subscriber subscriber(broker.Port());
    ASSERT_TRUE(subscriber.WaitSubscribed());
    auto meter = StartEmulator();
    emulator::MeterState hot;
    hot.t1.tenthsC = 351;
    hot.statusB = emulator::kStatusBFahrenheit;
    meter->SetState(hot);
    QTemporaryDir dir;
    const QString environmentFile = dir.filePath("environment");
    CliChild child;
    child.SetEnvironment("KR820_MQTT_PASSWORD", "hunter2-secret");
    child.Start({"serve", "--device", PathOf(*meter) + "=oven", "--mqtt", Broker(broker),
                 "--mqtt-user", "lab", "--alarm", "t1>90", "--on-alarm",
                 "env > " + environmentFile});
    ASSERT_TRUE(WaitFor([&] { return Count(subscriber, "kr820/oven/state") >= 2; }))
        << child.Err().toStdString();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(environmentFile).size() > 0; }));
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(child.ExitCode(), 0) << child.Err().toStdString();

    const std::vector<QJsonObject> states = States(subscriber, "kr820/oven/state");
    EXPECT_EQ(states.front()["t1"].toDouble(), 95.2) << states.front().size();
    EXPECT_EQ(states.front()["unit"].toString(), QStringLiteral("°F"));
    EXPECT_EQ(states.front()["alarms"].toArray(), QJsonArray{QStringLiteral("t1-high")});
    for (const QJsonObject& state : states) EXPECT_FALSE(state["t1"].isNull());

    QFile environment(environmentFile);
    ASSERT_TRUE(environment.open(QIODevice::ReadOnly));
    const QByteArray text = environment.readAll();
    EXPECT_TRUE(text.contains("KR820_METER=oven"));
    EXPECT_FALSE(text.contains("hunter2")) << text.toStdString();
    EXPECT_FALSE(text.contains("KR820_MQTT_PASSWORD")) << text.toStdString();
}

// Two services that name their meters alike on one host stay on the broker side by side.
TEST(CliServe, TwoServicesWithOneMeterNameDoNotPushEachOtherOff) {
    KR820_SKIP_WITHOUT("mosquitto");
    RunningBroker broker;
    ASSERT_TRUE(broker.Start());
    Subscriber subscriber(broker.Port());
    ASSERT_TRUE(subscriber.WaitSubscribed());
    auto first = StartEmulator();
    auto second = StartEmulator();
    CliChild one;
    CliChild two;
    one.Start({"serve", "-v", "--device", PathOf(*first) + "=oven", "--mqtt", Broker(broker)});
    two.Start({"serve", "-v", "--device", PathOf(*second) + "=oven", "--mqtt", Broker(broker)});
    ASSERT_TRUE(one.AwaitErr("connected to the broker")) << one.Err().toStdString();
    ASSERT_TRUE(two.AwaitErr("connected to the broker")) << two.Err().toStdString();
    // A few seconds of both: the broker would have pushed one off every second.
    const int before = Count(subscriber, "kr820/oven/state");
    ASSERT_TRUE(WaitFor([&] { return Count(subscriber, "kr820/oven/state") >= before + 8; }));
    one.Signal(SIGTERM);
    two.Signal(SIGTERM);
    ASSERT_TRUE(one.Finish());
    ASSERT_TRUE(two.Finish());
    for (const CliChild* child : {&one, &two}) {
        EXPECT_FALSE(child->Err().contains("the broker is away")) << child->Err().toStdString();
        EXPECT_FALSE(child->Err().contains("dropped the connection")) << child->Err().toStdString();
        EXPECT_EQ(child->Err().count("connected to the broker"), 1) << child->Err().toStdString();
    }
}

// -q hides what serve tells, never its warnings.
TEST(CliServe, QuietKeepsTheWarnings) {
    CliChild child;
    child.Start(
        {"serve", "-q", "--device", "/nonexistent/ttyUSB9=oven", "--metrics", "127.0.0.1:0"});
    EXPECT_TRUE(child.AwaitErr("no meter answers on /nonexistent/ttyUSB9"))
        << child.Err().toStdString();
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Finish());
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_FALSE(child.Err().contains("metrics on http")) << child.Err().toStdString();
}

TEST(CliServe, AMetersNameIsItsStableLinkWhereItHasOne) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("by-id");
    const QString byId = dir.filePath("by-id");
    QFile device(dir.filePath("ttyUSB0"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(device.fileName(), byId + "/usb-FTDI_FT232R_A1-if00-port0"));
    EXPECT_EQ(cli::StableDeviceName(device.fileName(), byId), "usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(cli::StableDevicePath(device.fileName(), byId),
              byId + "/usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(cli::StableDeviceName(byId + "/usb-FTDI_FT232R_A1-if00-port0", byId),
              "usb-FTDI_FT232R_A1-if00-port0");
    EXPECT_EQ(cli::StableDeviceName(dir.filePath("ttyS0"), byId), dir.filePath("ttyS0"));

    const cli::ServedDevice named = cli::ServedDeviceOf("/dev/ttyUSB0=oven 2");
    EXPECT_EQ(named.path, "/dev/ttyUSB0");
    EXPECT_EQ(named.name, "oven 2");
    EXPECT_TRUE(cli::ServedDeviceOf("/dev/ttyUSB0").name.isEmpty());
}

}  // namespace
}  // namespace kr820::testing
