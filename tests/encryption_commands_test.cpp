// The four encryption commands of the main window, on the active document.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "support/workspace_fixture.h"

using namespace Module1;
using Kind = ui::ScriptedDialogs::Kind;

namespace {

// Checks what these commands do to the text, undo snapshot, modified flag and caption, and which
// boxes they show. Tests that loop take their commands from one table. With scripted dialogs, the
// answers are queued first, then the handler runs, then the document and the recorded calls are
// read; the handler asks for its key while it runs, so a late answer would not reach it. The last
// test uses real Qt boxes instead and types into them from a timer.
const char* kEncryptPrompt = "Enter the Encryption Key. This Key will be vital for decrypting the text later.";
const char* kDecryptPrompt = "Enter the Decryption Key. This key was typed for Encryption.";

struct Command {
    const char* name;
    void (MDIForm1::*handler)();
    const char* prompt;
    const char* title;
    bool asksTwice;  // the key typed again, as it cannot be seen
};

// The order is part of the contract: tests pick rows by index, with encryption at 0 and 2 and the
// matching decryption at 1 and 3, and the input and output arrays of the first test run parallel
// to it.
const Command kCommands[] = {
    {"Encrypt (Hex)", &MDIForm1::mnuEncryptHex_Click, kEncryptPrompt, "Encriptar", true},
    {"Decrypt (Hex)", &MDIForm1::mnuDecryptHex_Click, kDecryptPrompt, "Desencriptar", false},
    {"Encrypt (Binary)", &MDIForm1::mnuEncryptBinary_Click, kEncryptPrompt, "Encriptar", true},
    {"Decrypt (Binary)", &MDIForm1::mnuDecryptBinary_Click, kDecryptPrompt, "Desencriptar", false},
};

class EncryptionCommandsTest : public WorkspaceTest {
protected:
    // Document 1 holding `content`, not yet modified, with an older snapshot.
    void prepare(const QString& content) {
        // Setting the text marks the document as modified, so the flag and the caption are reset
        // after it, not before.
        text(1)->setText(content);
        modified[1] = false;
        doc(1)->setCaption("Document 1");
        // Differs from every text the tests load, so a command that takes no snapshot shows up in
        // the undoText checks.
        undoText[1] = "older snapshot";
    }
    // The inner parentheses are needed because a call binds tighter than ->*.
    void run(const Command& c) { (main.get()->*c.handler)(); }
    // The key as the user types it: twice where the command asks twice.
    void answerKey(const Command& c, const QString& key) {
        dialogs->answerInput(key);
        if (c.asksTwice) dialogs->answerInput(key);
    }
    void closeTheOnlyDocument() {
        modified[1] = false;
        doc(1)->close();
        processEvents();
        ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
    // Counts every recorded dialog, so an extra message box fails here as well as a missing or
    // additional key box.
    void expectAsked(const Command& c, size_t times) {
        // A fatal failure leaves this helper but not the test that called it.
        ASSERT_EQ(dialogs->calls().size(), times);
        for (const auto& call : dialogs->calls()) {
            EXPECT_EQ(call.kind, Kind::Input);
            EXPECT_EQ(call.prompt, c.prompt);
            EXPECT_EQ(call.title, c.title);
            EXPECT_TRUE(call.masked);  // the key is never shown
        }
    }
};

TEST_F(EncryptionCommandsTest, EachCommandAsksForTheKeyAndReplacesTheWholeText) {
    // Key "A" has code 65, and its digits '6' and '5' are XORed with the characters in turn: 'H'
    // 0x48 ^ 0x36 = 0x7E and 'i' 0x69 ^ 0x35 = 0x5C. The lower-case "7e5c" shows that decryption
    // takes hex digits in either case, while encryption writes upper case.
    const QString input[] = {"Hi", "7e5c", "Hi", "0111111001011100"};
    const QString output[] = {"7E5C", "Hi", "0111111001011100", "Hi"};
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& c = kCommands[i];
        SCOPED_TRACE(c.name);
        // Drops the calls of the previous round, as expectAsked counts from the start of the
        // record.
        dialogs->clear();
        prepare(input[i]);
        answerKey(c, "A");
        run(c);
        expectAsked(c, c.asksTwice ? 2 : 1);
        EXPECT_EQ(text(1)->Text(), output[i]);
        EXPECT_EQ(undoText[1], input[i]);
        EXPECT_TRUE(modified[1]);
        EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    }
}

TEST_F(EncryptionCommandsTest, CancelOrEmptyKeyKeepsTheTextButReplacesTheSnapshot) {
    // nullopt stands for Cancel, an empty QString for OK with nothing typed.
    const std::optional<QString> answers[] = {std::nullopt, QString()};
    for (const Command& c : kCommands) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(c.name) + (answer ? " empty" : " cancel"));
            dialogs->clear();
            prepare("one\r\ntwo");
            // One answer is enough even for encryption: after a cancelled or empty first key, the
            // second box must not open.
            dialogs->answerInput(answer);
            run(c);
            expectAsked(c, 1);
            EXPECT_EQ(text(1)->Text(), "one\r\ntwo");
            EXPECT_EQ(undoText[1], "one\r\ntwo");
            EXPECT_FALSE(modified[1]);
        }
    }
}

TEST_F(EncryptionCommandsTest, DecryptingGivesTheLinesBackAsPlainText) {
    // 26 characters, giving 52 hex or 208 binary digits. The euro sign counts as one character
    // like the rest, so it must also be enciphered as a single byte.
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
        // Makes "First" bold so that the last check can tell that the formatting is gone after the
        // round trip.
        text(1)->setSelBold(true);
        answerKey(form.encrypt, "secret key");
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
    // Eleven characters make a group of eight and a rest of three, and the rest counts as a group
    // too, hence two characters of output.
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
        answerKey(c, "A");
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
    // Marks slot 1's snapshot so that a write to the wrong slot is seen.
    undoText[1] = "kept";
    answerKey(kCommands[0], "A");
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
    // The star shows that the command marks the new document as modified even though its text
    // stays empty.
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    EXPECT_EQ(text(1)->Text(), "");
    // Proves that the key was still asked for after the document had been opened.
    EXPECT_TRUE(dialogs->allAnswered());
}

TEST_F(EncryptionCommandsTest, EncryptingWithTwoDifferentKeysChangesNothingAndSaysSo) {
    const struct {
        const char* name;
        std::optional<QString> again;
        bool told;
    } cases[] = {
        {"mistyped", QString("kye"), true},
        {"other case", QString("KEY"), true},
        {"empty", QString(), true},
        {"cancelled", std::nullopt, false},
    };
    // Just the two encrypting rows, since decryption asks once and has nothing to compare.
    for (const Command* c : {&kCommands[0], &kCommands[2]}) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(c->name) + " " + k.name);
            dialogs->clear();
            prepare("one\r\ntwo");
            dialogs->answerInput(QString("key"));
            dialogs->answerInput(k.again);
            // Queued for the mismatch cases alone; after a cancel no message comes, and an unused
            // answer would fail the allAnswered check.
            if (k.told) dialogs->answerMessage(ui::Answer::OK);
            run(*c);
            EXPECT_TRUE(dialogs->allAnswered());
            EXPECT_EQ(dialogs->unexpected(), 0);
            EXPECT_EQ(text(1)->Text(), "one\r\ntwo");
            EXPECT_EQ(undoText[1], "one\r\ntwo");  // the snapshot comes before the key
            EXPECT_FALSE(modified[1]);
            ASSERT_EQ(dialogs->messages().size(), k.told ? 1u : 0u);
            // Without a message there is no element 0 to read below.
            if (!k.told) continue;
            const ui::MessageRequest& m = dialogs->messages()[0].message;
            EXPECT_EQ(m.text, "The keys typed do not match. The text was not encrypted.");
            EXPECT_EQ(m.title, "Encriptar");
            EXPECT_EQ(m.buttons, ui::Buttons::OK);
            EXPECT_EQ(m.icon, ui::Icon::Exclamation);
        }
    }
}

TEST_F(EncryptionCommandsTest, FullTableWithNoActiveDocumentEndsAfterOneMessage) {
    closeTheOnlyDocument();
    // Fills the table by its flags without creating windows, so no document is active and no slot
    // is free. Slots count from 1.
    for (int s = 1; s <= kSlots; ++s) inUse[size_t(s)] = true;
    dialogs->answerMessage(ui::Answer::OK);
    main->mnuEncryptBinary_Click();
    // The single call is the message, so the command must stop before it asks for a key.
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].kind, Kind::Message);
    EXPECT_EQ(dialogs->calls()[0].message.text, "You are only allowed 30 Documents opened at one time.");
    EXPECT_EQ(dialogs->unexpected(), 0);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

// Each real box is typed into where the keys go, then closed with Enter.
TEST_F(EncryptionCommandsTest, TheRealInputBoxesHideTheKey) {
    const struct {
        const Command& c;
        QStringList typed;
        QString result;
    } cases[] = {
        {kCommands[0], {"A", "A"}, "7E5C"},
        {kCommands[0], {"A", "B"}, "Hi"},  // not the same key: nothing changes
        {kCommands[1], {"A"}, "Hi"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.c.name) + " " + k.typed.join(',').toStdString());
        prepare(k.c.asksTwice ? "Hi" : "7E5C");
        // Null switches from the scripted dialogs to the real ones.
        ui::setDialogs(nullptr);
        struct Shown {
            QLineEdit::EchoMode echo;
            QString title, label;
        };
        std::vector<Shown> shown;
        // A copy, because the timer empties it while k.typed is still needed for the count of
        // boxes.
        QStringList toType = k.typed;
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits until the box is the active window, since keys go to the focused widget. The
            // empty check keeps takeFirst from being called on an empty list.
            if (auto* box = qobject_cast<QInputDialog*>(modal); box && box->isActiveWindow() && !toType.isEmpty()) {
                // Recorded before Return is pressed, as that closes the box.
                shown.push_back({box->textEchoMode(), box->windowTitle(), box->labelText()});
                QTest::keyClicks(QApplication::focusWidget(), toType.takeFirst());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (auto* message = qobject_cast<QMessageBox*>(modal); message && message->isActiveWindow()) {
                // Dismisses the mismatch message of the "A", "B" case, which would otherwise block
                // run for good.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        });
        // Started before run, which does not return while a modal box is open; the box's own event
        // loop fires the timer.
        typist.start(0);
        run(k.c);
        typist.stop();
        // Restored before the first ASSERT, because a failure there leaves the test at once and
        // would skip this line.
        ui::setDialogs(dialogs.get());
        ASSERT_EQ(shown.size(), size_t(k.typed.size()));
        for (const Shown& box : shown) {
            EXPECT_EQ(box.echo, QLineEdit::Password);
            EXPECT_EQ(box.title, k.c.title);
            EXPECT_EQ(box.label, k.c.prompt);
        }
        EXPECT_EQ(text(1)->Text(), k.result);
    }
}

}  // namespace
