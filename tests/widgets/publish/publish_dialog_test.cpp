// SPDX-License-Identifier: MIT
// The Publish dialog refuses what the feeds could not use, keeping what was typed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/frm_publish.h"
#include "fake_prompter.h"

namespace kr820::app {
namespace {

class PublishDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.show();
        dialog.findChild<QCheckBox*>("PublishOn")->setChecked(true);
    }
    QLineEdit* Field(const char* name) { return dialog.findChild<QLineEdit*>(name); }

    testing::FakePrompter prompter;
    TfrmPublish dialog{PublishSettings{}, prompter};
};

TEST_F(PublishDialogTest, ABadAddressOrAMissingCaFileKeepsTheDialogOpenOnTheField) {
    Field("BrokerUrl")->setText("htp:/broker.lab");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Field("BrokerUrl")->text(), "htp:/broker.lab");
    EXPECT_EQ(dialog.focusWidget(), Field("BrokerUrl"));
    EXPECT_TRUE(dialog.Refusal().contains("no broker address")) << dialog.Refusal().toStdString();

    // A password belongs in its own field, not in the address.
    Field("BrokerUrl")->setText("mqtt://lab:secret@broker.lab");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Refusal().contains("Password field")) << dialog.Refusal().toStdString();

    Field("BrokerUrl")->setText("mqtts://broker.lab");
    Field("CaFile")->setText("/nowhere/broker-ca.pem");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), Field("CaFile"));
    EXPECT_EQ(Field("CaFile")->text(), "/nowhere/broker-ca.pem");
    EXPECT_TRUE(dialog.Refusal().contains("/nowhere/broker-ca.pem"));

    QTemporaryDir folder;
    const QString ca = folder.filePath("ca.pem");
    QFile file(ca);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Field("CaFile")->setText(ca);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().CaFile, ca);
    EXPECT_EQ(dialog.Choice().MeterName, "desk");
}

TEST_F(PublishDialogTest, EveryMnemonicIsTheDialogsOwn) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text();
    QSet<QChar> keys;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(u'&');
        if (at < 0 || at + 1 >= text.size()) continue;
        const QChar key = text.at(at + 1).toLower();
        EXPECT_FALSE(keys.contains(key)) << "twice: " << QString(key).toStdString();
        keys.insert(key);
    }
    // The switch, the six fields, Browse and Remember.
    EXPECT_GE(keys.size(), 9);
}

}  // namespace
}  // namespace kr820::app
