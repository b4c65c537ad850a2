#pragma once
#include <QObject>

class MDIForm1;
class QAction;
class QKeyEvent;
class QWidget;

// Sends the keyboard where the main window's user expects it whenever the window
// system would leave it elsewhere: back to the owner of a dialog that closed (the
// active document, for the main window), to the workspace after the last document
// closed, and Alt with a letter that several menus share to the first of them.
class KeyboardFocus : public QObject {
    Q_OBJECT
public:
    // Watches every window of the program on behalf of main (its parent).
    explicit KeyboardFocus(MDIForm1* main);

    // Gives the keys to the active document's text1 when it is shown and can take
    // them; to the workspace when no document is open or the active one is minimised.
    static void toActiveDocument(MDIForm1* main);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void windowHidden(QWidget* window);
    void documentHidden();
    // The first of two or more menus of the menu bar whose access key the event is.
    QAction* sharedAccessKeyMenu(const QKeyEvent* k) const;

    MDIForm1* main_;
};
