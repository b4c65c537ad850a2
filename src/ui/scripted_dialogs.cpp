/*
 * Each dialog method first records its request in calls_, then asks next() for an answer. That
 * answer is the step at the front of script_, provided its kind matches the dialog. push() queues
 * these steps, each holding a function that fills in a fresh Reply, from which the dialog method
 * returns the part it needs.
 */
#include "ui/scripted_dialogs.h"

#include <QPrinter>

namespace ui {

void ScriptedDialogs::push(Kind k, std::function<void(Reply&)> fill) {
    // The pending hook goes to this step alone, so whileOpen() has to come before the answer it
    // belongs to.
    script_.push_back({k, std::move(fill), std::move(pendingDuring_)});
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    pendingDuring_ = nullptr;
}

void ScriptedDialogs::answerPrint(std::optional<int> copies, const QString& pdfPath,
                                  std::function<void(QPrinter&)> choose) {
    push(Kind::Print, [copies, pdfPath, choose](Reply& r) {
        r.copies = copies;
        r.pdfPath = pdfPath;
        r.choose = choose;
    });
}

bool ScriptedDialogs::next(Kind k, Reply& reply) {
    // A step of another kind stays queued: with Input at the front, a message box counts as
    // unexpected and the Input step still waits.
    if (script_.empty() || script_.front().kind != k) {
        ++unexpected_;
        return false;
    }
    // The step leaves the queue before its hook runs, so a hook that opens a further dialog gets
    // the following step.
    Step step = std::move(script_.front());
    script_.pop_front();
    step.fill(reply);
    if (step.during) step.during();
    return true;
}

Answer ScriptedDialogs::message(const MessageRequest& request) {
    Call c{Kind::Message, request, {}, {}, false, {}, 0};
    if (c.message.title.isEmpty()) c.message.title = programName();
    calls_.push_back(c);
    messages_.push_back(c);
    Reply r;
    if (!next(Kind::Message, r)) {
        switch (request.buttons) {
            case Buttons::OK: return Answer::OK;
            case Buttons::YesNo: return Answer::No;
            default: return Answer::Cancel;
        }
    }
    return r.answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title, const QString&,
                                              bool masked) {
    calls_.push_back({Kind::Input, {}, prompt, title, masked, {}, 0});
    Reply r;
    if (!next(Kind::Input, r)) return std::nullopt;
    return r.text;
}

std::optional<QString> ScriptedDialogs::openFile(const FileRequest& request) {
    calls_.push_back({Kind::Open, {}, {}, {}, false, request, 0});
    Reply r;
    if (!next(Kind::Open, r)) return std::nullopt;
    return r.text;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileRequest& request) {
    calls_.push_back({Kind::Save, {}, {}, {}, false, request, 0});
    Reply r;
    if (!next(Kind::Save, r)) return std::nullopt;
    return r.text;
}

std::optional<int> ScriptedDialogs::print(int flags, QPrinter& printer) {
    calls_.push_back({Kind::Print, {}, {}, {}, false, {}, flags});
    Reply r;
    if (!next(Kind::Print, r)) return std::nullopt;
    // A cancelled print leaves the printer untouched.
    if (r.copies && !r.pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(r.pdfPath);
    }
    if (r.copies && r.choose) r.choose(printer);
    return r.copies;
}

std::optional<QColor> ScriptedDialogs::color(const QColor&) {
    calls_.push_back({Kind::Color, {}, {}, {}, false, {}, 0});
    Reply r;
    if (!next(Kind::Color, r)) return std::nullopt;
    return r.color;
}

}  // namespace ui
