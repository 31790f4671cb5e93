// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "feeds/feed_hub.h"
#include "feeds/mqtt_settings.h"
#include "feeds/reading_queue.h"
#include "local_servers.h"

namespace kr820::feeds {
namespace {

FeedReading At(qint64 ms) {
    FeedReading reading;
    reading.ReadAtMs = ms;
    return reading;
}

TEST(ReadingQueue, WhenFullDropsTheOldestAndCountsThem) {
    ReadingQueue queue(3);
    for (qint64 i = 0; i < 5; ++i) queue.Push(At(i));
    EXPECT_EQ(queue.Length(), 3);
    EXPECT_EQ(queue.Dropped(), 2);
    EXPECT_EQ(queue.Front().ReadAtMs, 2);
    queue.PopFront();
    queue.Push(At(5));
    EXPECT_EQ(queue.Dropped(), 2);
    EXPECT_EQ(queue.Front().ReadAtMs, 3);
}

TEST(MqttUrl, DefaultPortsAUserAndNoPassword) {
    auto plain = ParseMqttUrl(QStringLiteral("mqtt://broker.lab"));
    ASSERT_TRUE(std::holds_alternative<MqttSettings>(plain));
    EXPECT_EQ(std::get<MqttSettings>(plain).Port, 1883);
    EXPECT_FALSE(std::get<MqttSettings>(plain).Tls);

    auto tls = ParseMqttUrl(QStringLiteral("mqtts://lab@broker.lab"));
    ASSERT_TRUE(std::holds_alternative<MqttSettings>(tls));
    EXPECT_EQ(std::get<MqttSettings>(tls).Port, 8883);
    EXPECT_TRUE(std::get<MqttSettings>(tls).Tls);
    EXPECT_EQ(std::get<MqttSettings>(tls).User, QStringLiteral("lab"));

    EXPECT_EQ(std::get<MqttSettings>(ParseMqttUrl(QStringLiteral("mqtt://127.0.0.1:1999"))).Port,
              1999);
}

TEST(MqttUrl, RefusesAPasswordInTheAddressAndWhatIsNoBroker) {
    for (const char* text : {"mqtt://lab:secret@broker", "http://broker", "broker:1883", "mqtt://",
                             "mqtt://broker/topic"}) {
        EXPECT_TRUE(
            std::holds_alternative<MqttSettingsError>(ParseMqttUrl(QString::fromLatin1(text))))
            << text;
    }
    const auto error = std::get<MqttSettingsError>(ParseMqttUrl(QStringLiteral("mqtt://u:pw@b")));
    EXPECT_FALSE(error.message.contains(QStringLiteral("pw")));
}

TEST(MqttPassword, FromTheFileFirstThenTheEnvironment) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("password"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("s3cret word\nsecond line\n");
    file.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("KR820_MQTT_PASSWORD"), QStringLiteral("from-env"));

    auto fromFile = ReadMqttPassword(path, environment);
    EXPECT_EQ(std::get<std::optional<QString>>(fromFile), QStringLiteral("s3cret word"));
    auto fromEnvironment = ReadMqttPassword(QString(), environment);
    EXPECT_EQ(std::get<std::optional<QString>>(fromEnvironment), QStringLiteral("from-env"));
    auto none = ReadMqttPassword(QString(), QProcessEnvironment());
    EXPECT_FALSE(std::get<std::optional<QString>>(none).has_value());
    EXPECT_TRUE(std::holds_alternative<MqttSettingsError>(
        ReadMqttPassword(dir.filePath(QStringLiteral("missing")), environment)));

    // An empty first line is no password; a file every user may read gets a warning.
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile emptyFile(empty);
    ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
    emptyFile.write("\nsecond line\n");
    emptyFile.close();
    const auto refused = ReadMqttPassword(empty, environment);
    ASSERT_TRUE(std::holds_alternative<MqttSettingsError>(refused));
    EXPECT_TRUE(std::get<MqttSettingsError>(refused).message.contains(empty));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(PasswordFileExposure(path).has_value());
    ASSERT_TRUE(QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto exposed = PasswordFileExposure(path);
    ASSERT_TRUE(exposed.has_value());
    EXPECT_TRUE(exposed->contains(path)) << exposed->toStdString();
}

TEST(FeedHub, MetersWhoseNamesShareATopicGetTopicsOfTheirOwn) {
    FeedHub hub;
    EXPECT_EQ(hub.AddMeter(QStringLiteral("lab/a")).TopicName(), QStringLiteral("lab_a"));
    EXPECT_EQ(hub.AddMeter(QStringLiteral("lab_a")).TopicName(), QStringLiteral("lab_a_2"));
    EXPECT_EQ(&hub.AddMeter(QStringLiteral("lab/a")), hub.Meter(QStringLiteral("lab/a")));
}

// While no broker answers, readings wait in the bounded queue, the oldest dropped and counted;
// nothing waits for the network.
TEST(FeedHub, ReadingsWaitBoundedWhileNoBrokerAnswers) {
    MqttSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = testing::FreeLoopbackPort();
    settings.QueueLimit = 10;
    FeedHub hub;
    ASSERT_FALSE(hub.StartMqtt(settings).has_value());
    MeterFeed& meter = hub.AddMeter(QStringLiteral("oven"));
    core::LiveReading reading;
    for (int i = 0; i < 100; ++i) meter.TakeReading(reading, 1000 * i);
    ASSERT_NE(meter.Mqtt(), nullptr);
    EXPECT_NE(meter.Mqtt()->State(), MqttState::Connected);
    EXPECT_EQ(meter.Mqtt()->QueueLength(), 10);
    EXPECT_EQ(meter.Mqtt()->Dropped(), 90);
}

// An alarm already raised at the start waits for the reading it was raised on: no state
// without values goes out, before the first reading or for the meter lost alarm.
TEST(FeedHub, NoStateGoesOutButWithAReading) {
    MqttSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Port = testing::FreeLoopbackPort();
    FeedHub hub;
    ASSERT_FALSE(hub.StartMqtt(settings).has_value());
    MeterFeed& meter = hub.AddMeter(QStringLiteral("oven"));
    FeedAlarms alarms;
    alarms.Watched[0] = alarms.Active[0] = true;  // t1-high, raised by the first reading
    alarms.Watched[6] = true;                     // lost
    meter.TakeAlarms(alarms);
    EXPECT_EQ(meter.Mqtt()->QueueLength(), 0);
    meter.TakeReading(core::LiveReading{}, 1000);
    EXPECT_EQ(meter.Mqtt()->QueueLength(), 1);
    meter.TakeLinkLost(4000);
    alarms.Active[6] = true;
    meter.TakeAlarms(alarms);
    EXPECT_EQ(meter.Mqtt()->QueueLength(), 1);
}

TEST(FeedHub, ACaFileThatCannotBeReadIsRefusedAtTheStart) {
    MqttSettings settings;
    settings.Host = QStringLiteral("127.0.0.1");
    settings.Tls = true;
    settings.CaFile = QStringLiteral("/nonexistent/ca.pem");
    FeedHub hub;
    hub.AddMeter(QStringLiteral("oven"));
    const auto error = hub.StartMqtt(settings);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("/nonexistent/ca.pem"))) << error->toStdString();
    EXPECT_FALSE(hub.MqttRunning());

    // Refused with no meter yet too (a service starts its broker before its meters), and a file
    // that holds no certificate as well.
    FeedHub empty;
    EXPECT_TRUE(empty.StartMqtt(settings).has_value());
    QTemporaryDir dir;
    QFile notPem(dir.filePath(QStringLiteral("ca.pem")));
    ASSERT_TRUE(notPem.open(QIODevice::WriteOnly));
    notPem.write("not a certificate\n");
    notPem.close();
    settings.CaFile = notPem.fileName();
    const auto noCertificate = empty.StartMqtt(settings);
    ASSERT_TRUE(noCertificate.has_value());
    EXPECT_TRUE(noCertificate->contains(QStringLiteral("no certificate")))
        << noCertificate->toStdString();
}

}  // namespace
}  // namespace kr820::feeds
