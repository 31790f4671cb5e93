// SPDX-License-Identifier: MIT
// kr820-cli serve against emulated meters, a real mosquitto broker with a subscriber and a
// scrape of its /metrics: two meters at once, one unplugged while the other's readings go on; a
// meter plugged in later taken up; SIGTERM ending it with 0 and "offline" retained.
#include <gtest/gtest.h>

#include <QFileInfo>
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

    // Stopped: both said offline, and a later subscriber is told so.
    EXPECT_EQ(Last(subscriber, "kr820/oven/availability"), "offline");
    EXPECT_EQ(Retained(broker.Port(), "kr820/oven/availability"), "offline");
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
          QStringList{"--metrics", "9820", "--mqtt-password", "secret"}}) {
        CliRig rig;
        EXPECT_EQ(rig.Run(QStringList{"serve"} + options, false), ExitCode::Usage)
            << options.join(' ').toStdString();
    }
    CliRig unreadable;
    EXPECT_EQ(unreadable.Run({"serve", "--mqtt", "mqtt://127.0.0.1:1", "--mqtt-password-file",
                              "/nonexistent/password"},
                             false),
              ExitCode::Failed);
    EXPECT_TRUE(unreadable.Err().contains("/nonexistent/password"))
        << unreadable.Err().toStdString();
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
