#include "workspace/main_window.h"

#include "encryption/cipher.h"
#include "ui/dialogs.h"
#include "workspace/document_window.h"
#include "workspace/document_table.h"

namespace {

using Transform = QString (*)(const QString& text, const QString& key);

const QString kEncryptPrompt =
    QStringLiteral("Enter the Encryption Key. This Key will be vital for decrypting the text later.");
const QString kDecryptPrompt = QStringLiteral("Enter the Decryption Key. This key was typed for Encryption.");

// Snapshot, key, and the active document's whole text replaced by its transform.
// A masked key cannot be seen, so enciphering asks for it twice (`confirm`): a
// mistyped key would leave a text no one can decipher.
void runCipherCommand(const QString& prompt, const QString& title, Transform transform, bool confirm) {
    // Asked first so that a full table shows its message once and ends the command.
    const int slot = Module1::ActiveDocumentIndex();
    if (slot == Module1::kNoDocument) return;
    TakeUndoSnapshot();
    // The key is a secret: typed into a masked box, kept nowhere.
    const std::optional<QString> key = ui::InputBox(prompt, title, QString(), true);
    if (!key || key->isEmpty()) return;
    if (confirm) {
        const std::optional<QString> again = ui::InputBox(prompt, title, QString(), true);
        if (!again) return;
        if (*again != *key) {
            ui::MsgBox(QStringLiteral("The keys typed do not match. The text was not encrypted."),
                       ui::Buttons::OK, ui::Icon::Exclamation, title);
            return;
        }
    }
    Form1* form = Module1::documents[size_t(slot)];
    if (!form) return;
    form->text1->setText(transform(form->text1->Text(), *key));
}

}  // namespace

void MDIForm1::mnuEncryptHex_Click() {
    runCipherCommand(kEncryptPrompt, QStringLiteral("Encriptar"), Cipher::encryptHex, true);
}

void MDIForm1::mnuDecryptHex_Click() {
    runCipherCommand(kDecryptPrompt, QStringLiteral("Desencriptar"), Cipher::decryptHex, false);
}

void MDIForm1::mnuEncryptBinary_Click() {
    runCipherCommand(kEncryptPrompt, QStringLiteral("Encriptar"), Cipher::encryptBinary, true);
}

void MDIForm1::mnuDecryptBinary_Click() {
    runCipherCommand(kDecryptPrompt, QStringLiteral("Desencriptar"), Cipher::decryptBinary, false);
}
