#pragma once
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "ui/dialogs.h"

namespace ui {

// Answers the program's dialogs from a script, in order, and records what was asked.
// A dialog that comes with no scripted answer is answered as cancelled (a message
// box with its last button) and counted in unexpected().
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Message, Input, Open, Save, Print, Color };

    struct Call {
        Kind kind;
        MessageRequest message;  // Message
        QString prompt, title;   // Input
        bool masked = false;     // Input
        FileRequest file;        // Open, Save
        int flags = 0;           // Print
    };

    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }

    // Script the next answers.
    void answerMessage(Answer a) { push(Kind::Message, [a](Reply& r) { r.answer = a; }); }
    void answerInput(std::optional<QString> text) { push(Kind::Input, [text](Reply& r) { r.text = text; }); }
    void answerOpen(std::optional<QString> path) { push(Kind::Open, [path](Reply& r) { r.text = path; }); }
    void answerSave(std::optional<QString> path) { push(Kind::Save, [path](Reply& r) { r.text = path; }); }
    // Copies chosen (nullopt = Cancel); the printer is set to write a PDF to pdfPath,
    // then given the other choices the user made in the dialog.
    void answerPrint(std::optional<int> copies, const QString& pdfPath = QString(),
                     std::function<void(QPrinter&)> choose = {});
    void answerColor(std::optional<QColor> c) { push(Kind::Color, [c](Reply& r) { r.color = c; }); }
    // Runs code while the dialog would be open (for example a timer tick), then answers.
    void whileOpen(std::function<void()> during) { pendingDuring_ = std::move(during); }

    const std::vector<Call>& calls() const { return calls_; }
    // The message boxes alone, in order.
    const std::vector<Call>& messages() const { return messages_; }
    int unexpected() const { return unexpected_; }
    bool allAnswered() const { return script_.empty(); }
    void clear() {
        calls_.clear();
        messages_.clear();
        script_.clear();
        unexpected_ = 0;
    }

    Answer message(const MessageRequest& request) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText,
                                 bool masked) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<int> print(int flags, QPrinter& printer) override;
    std::optional<QColor> color(const QColor& initial) override;

private:
    struct Reply {
        Answer answer = Answer::Cancel;
        std::optional<QString> text;
        std::optional<int> copies;
        std::optional<QColor> color;
        QString pdfPath;
        std::function<void(QPrinter&)> choose;
        std::function<void()> during;
    };
    struct Step {
        Kind kind;
        std::function<void(Reply&)> fill;
        std::function<void()> during;
    };
    void push(Kind k, std::function<void(Reply&)> fill);
    bool next(Kind k, Reply& reply);

    std::deque<Step> script_;
    std::vector<Call> calls_;
    std::vector<Call> messages_;
    std::function<void()> pendingDuring_;
    int unexpected_ = 0;
};

}  // namespace ui
