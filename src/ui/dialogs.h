#pragma once
#include <QColor>
#include <QString>
#include <optional>

class QPrinter;

// Every message box, input box and common dialog of the program goes through one
// interface: the program uses the Qt one, tests install a scripted one.
namespace ui {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel };
enum class Icon { None, Question, Exclamation, Critical, Information };
enum class Answer { OK, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString title;  // the program's name when empty
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    int defaultButton = 1;  // 1 = first button
};

struct FileRequest {
    QString filter;       // "description|pattern|description|pattern..."
    int flags = 0;
    QString initialName;  // the name the dialog last held
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageRequest& request) = 0;
    // nullopt on Cancel. A masked box shows the typed text as bullets.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText, bool masked) = 0;
    // The chosen full path, or nullopt on Cancel.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    // Sets up the printer; returns the number of copies chosen, or nullopt on Cancel.
    virtual std::optional<int> print(int flags, QPrinter& printer) = 0;
    virtual std::optional<QColor> color(const QColor& initial) = 0;
};

// The dialogs in force; the Qt implementation unless a test installed its own.
Dialogs& dialogs();
// Installs d (not owned); nullptr goes back to the Qt implementation.
void setDialogs(Dialogs* d);

// The program's name, the title of every message box that has none of its own.
QString programName();

Answer MsgBox(const QString& text, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
              const QString& title = QString(), int defaultButton = 1);
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), bool masked = false);

// Qt's name filter list from the "description|pattern|..." form.
QStringList qtFilters(const QString& filter);

// The common dialog control: one object whose members carry the choice between uses.
class CommonDialog {
public:
    QString Filter;
    int Flags = 0;
    QString FileName;   // full path of the last choice
    QString FileTitle;  // its name without the folder
    int Copies = 1;
    QColor Color = Qt::black;

    // Each returns false when the user cancelled or the dialog could not be shown.
    bool ShowOpen();
    bool ShowSave();
    bool ShowPrinter(QPrinter& printer);
    bool ShowColor();

private:
    bool takeChoice(const std::optional<QString>& path);
};

}  // namespace ui
