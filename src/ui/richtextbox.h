#pragma once
#include <QColor>
#include <QTextEdit>
#include <functional>
#include <optional>

namespace rtf {
struct Document;
}

// The rich-text control of the document windows and of the HTML editor.
// Text uses CR LF line ends, and SelStart, SelLength and Find count characters of
// that same Text (a CR LF counts two). The Sel* attributes are nullopt for a
// selection that mixes values.
namespace ui {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    QString TextRTF() const;
    void setTextRTF(const QString& content);
    // Open's assignment of TextRTF: content that the control's layout cannot serve
    // (ui::fitsLayout) leaves everything as it was and gives false; otherwise before()
    // runs and then the content comes in as setTextRTF brings it.
    bool loadTextRTF(const QString& content, const std::function<void()>& before);

    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);
    // Selects the range [start, start + length) of Text.
    void select(int start, int length);

    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString& name);
    std::optional<double> SelFontSize() const;
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& color);
    std::optional<int> SelCharOffset() const;
    void setSelCharOffset(int twips);

    std::optional<int> SelIndent() const;
    void setSelIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<int> SelHangingIndent() const;  // first-line indent relative to SelIndent
    void setSelHangingIndent(int twips);
    std::optional<int> SelAlignment() const;  // 0 left, 1 right, 2 centre
    void setSelAlignment(int alignment);
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);

    // Options: 4 = case must match; otherwise letters match in either case.
    // end < 0 searches to the end. Selects the hit; returns its position or -1.
    int Find(const QString& text, int start = 0, int end = -1, int options = 0);

    quintptr hWnd() const { return reinterpret_cast<quintptr>(this); }

    // Text positions <-> positions of the Qt document.
    int toDocPos(int textPos) const;
    int toTextPos(int docPos) const;

    // While set (the default), the program's Edit shortcuts win over the control's
    // own handling of Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A and Delete.
    void setMenuShortcutsFirst(bool on) { menuShortcutsFirst_ = on; }

signals:
    // Once for every change of the content: typing, commands and assignments.
    void Change();

protected:
    bool event(QEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* e) override;

private:
    template <class T, class Get>
    std::optional<T> uniformChar(Get get) const;
    template <class T, class Get>
    std::optional<T> uniformBlock(Get get) const;
    void mergeChar(const QTextCharFormat& f);
    template <class Set>
    void changeBlocks(Set set);
    void assign(const std::function<void()>& load);
    // Runs load with the layout that suits the incoming content, which may hold a
    // very long unbroken run.
    void fitWrapping(const QString& incoming, bool replacesAll, const std::function<void()>& load);
    QTextCharFormat resolved(const QTextCharFormat& f) const;
    void fillRtf(const QString& content, const rtf::Document& model);
    void replaceDocument(const std::function<void(QTextDocument&)>& fill);
    void watch(QTextDocument* doc);

    bool assigning_ = false;
    bool flowNext_ = false;  // the next document of replaceDocument gets the FlowLayout
    bool menuShortcutsFirst_ = true;
    mutable QString textCache_;
    mutable bool textCacheValid_ = false;
};

}  // namespace ui
