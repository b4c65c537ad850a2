// The four encryption commands of the main window, on the active document.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

#include "support/workspace_fixture.h"

using namespace Module1;
using Kind = ui::ScriptedDialogs::Kind;

namespace {

const char* kEncryptPrompt = "Enter the Encryption Key. This Key will be vital for decrypting the text later.";
const char* kDecryptPrompt = "Enter the Decryption Key. This key was typed for Encryption.";

struct Command {
    const char* name;
    void (MDIForm1::*handler)();
    const char* prompt;
    const char* title;
};

const Command kCommands[] = {
    {"Encrypt (Hex)", &MDIForm1::mnuEncryptHex_Click, kEncryptPrompt, "Encriptar"},
    {"Decrypt (Hex)", &MDIForm1::mnuDecryptHex_Click, kDecryptPrompt, "Desencriptar"},
    {"Encrypt (Binary)", &MDIForm1::mnuEncryptBinary_Click, kEncryptPrompt, "Encriptar"},
    {"Decrypt (Binary)", &MDIForm1::mnuDecryptBinary_Click, kDecryptPrompt, "Desencriptar"},
};

class EncryptionCommandsTest : public WorkspaceTest {
protected:
    // Document 1 holding `content`, not yet modified, with an older snapshot.
    void prepare(const QString& content) {
        text(1)->setText(content);
        modified[1] = false;
        doc(1)->setCaption("Document 1");
        undoText[1] = "older snapshot";
    }
    void run(const Command& c) { (main.get()->*c.handler)(); }
    void closeTheOnlyDocument() {
        modified[1] = false;
        doc(1)->close();
        processEvents();
        ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
    void expectAskedOnce(const Command& c) {
        ASSERT_EQ(dialogs->calls().size(), 1u);
        const auto& call = dialogs->calls()[0];
        EXPECT_EQ(call.kind, Kind::Input);
        EXPECT_EQ(call.prompt, c.prompt);
        EXPECT_EQ(call.title, c.title);
        EXPECT_TRUE(call.masked);  // the key is never shown
    }
};

TEST_F(EncryptionCommandsTest, EachCommandAsksForTheKeyAndReplacesTheWholeText) {
    const QString input[] = {"Hi", "7e5c", "Hi", "0111111001011100"};
    const QString output[] = {"7E5C", "Hi", "0111111001011100", "Hi"};
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& c = kCommands[i];
        SCOPED_TRACE(c.name);
        dialogs->clear();
        prepare(input[i]);
        dialogs->answerInput("A");
        run(c);
        expectAskedOnce(c);
        EXPECT_EQ(text(1)->Text(), output[i]);
        EXPECT_EQ(undoText[1], input[i]);
        EXPECT_TRUE(modified[1]);
        EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    }
}

TEST_F(EncryptionCommandsTest, CancelOrEmptyKeyKeepsTheTextButReplacesTheSnapshot) {
    const std::optional<QString> answers[] = {std::nullopt, QString()};
    for (const Command& c : kCommands) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(c.name) + (answer ? " empty" : " cancel"));
            dialogs->clear();
            prepare("one\r\ntwo");
            dialogs->answerInput(answer);
            run(c);
            expectAskedOnce(c);
            EXPECT_EQ(text(1)->Text(), "one\r\ntwo");
            EXPECT_EQ(undoText[1], "one\r\ntwo");
            EXPECT_FALSE(modified[1]);
        }
    }
}

TEST_F(EncryptionCommandsTest, DecryptingGivesTheLinesBackAsPlainText) {
    const QString plain = QString::fromUtf8("First line \u20ac\r\n\r\nthird\tline");
    const struct {
        const Command& encrypt;
        const Command& decrypt;
        qsizetype factor;
    } forms[] = {{kCommands[0], kCommands[1], 2}, {kCommands[2], kCommands[3], 8}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.encrypt.name);
        text(1)->setText(plain);
        text(1)->select(0, 5);
        text(1)->setSelBold(true);
        dialogs->answerInput("secret key");
        run(form.encrypt);
        const QString enciphered = text(1)->Text();
        EXPECT_EQ(enciphered.size(), form.factor * plain.size());
        EXPECT_FALSE(enciphered.contains('\r') || enciphered.contains('\n'));
        dialogs->answerInput("secret key");
        run(form.decrypt);
        EXPECT_EQ(text(1)->Text(), plain);
        EXPECT_EQ(undoText[1], enciphered);
        text(1)->select(0, 5);
        EXPECT_EQ(text(1)->SelBold(), false);
    }
}

TEST_F(EncryptionCommandsTest, DecryptingPlainWordsGivesOneCharacterPerGroupAndUndoBringsThemBack) {
    prepare("plain words");
    dialogs->answerInput("A");
    main->mnuDecryptBinary_Click();
    EXPECT_EQ(text(1)->Text(), "65");  // no "1" anywhere: each group is its key digit
    EXPECT_TRUE(dialogs->messages().empty());
    main->mnuUndo_Click();
    EXPECT_EQ(text(1)->Text(), "plain words");
}

TEST_F(EncryptionCommandsTest, EmptyDocumentStaysEmptyWithAnEmptySnapshot) {
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.name);
        prepare("");
        dialogs->answerInput("A");
        run(c);
        EXPECT_EQ(text(1)->Text(), "");
        EXPECT_EQ(undoText[1], "");
    }
}

TEST_F(EncryptionCommandsTest, WorksOnTheActiveDocumentOnly) {
    text(1)->setText("first");
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    text(2)->setText("Hi");
    undoText[1] = "kept";
    dialogs->answerInput("A");
    main->mnuEncryptHex_Click();
    EXPECT_EQ(text(2)->Text(), "7E5C");
    EXPECT_EQ(undoText[2], "Hi");
    EXPECT_EQ(text(1)->Text(), "first");
    EXPECT_EQ(undoText[1], "kept");
}

TEST_F(EncryptionCommandsTest, WithNoDocumentOpenTheCommandOpensOne) {
    closeTheOnlyDocument();
    dialogs->answerInput("A");
    main->mnuDecryptBinary_Click();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(activeSlot(), 1);
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_TRUE(dialogs->allAnswered());
}

TEST_F(EncryptionCommandsTest, FullTableWithNoActiveDocumentEndsAfterOneMessage) {
    closeTheOnlyDocument();
    for (int s = 1; s <= kSlots; ++s) inUse[size_t(s)] = true;
    dialogs->answerMessage(ui::Answer::OK);
    main->mnuEncryptBinary_Click();
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].kind, Kind::Message);
    EXPECT_EQ(dialogs->calls()[0].message.text, "You are only allowed 30 Documents opened at one time.");
    EXPECT_EQ(dialogs->unexpected(), 0);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(EncryptionCommandsTest, TheRealInputBoxHidesTheKey) {
    prepare("Hi");
    ui::setDialogs(nullptr);
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        echo = box->textEchoMode();
        shownTitle = box->windowTitle();
        box->setTextValue("A");
        box->accept();
    });
    main->mnuEncryptHex_Click();
    ui::setDialogs(dialogs.get());
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(shownTitle, "Encriptar");
    EXPECT_EQ(text(1)->Text(), "7E5C");
}

}  // namespace
