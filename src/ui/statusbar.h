/*
 * Callers address panels by number and measure them in twips; the pixel conversion stays inside
 * the class, and double clicks come back as a signal carrying the same number.
 */
#pragma once
#include <QLabel>
#include <QStatusBar>
#include <vector>

// The status bar control: numbered panels (from 1) of fixed widths in twips.
namespace ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    void addPanel(double widthTwips);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    double panelWidth(int index) const;  // twips
    void setPanelWidth(int index, double widthTwips);
    void setPanelToolTip(int index, const QString& tip);
    QLabel* panel(int index) const;

signals:
    void panelDoubleClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Panel {
        // Owned by the status bar as its Qt parent, so the vector never deletes it.
        QLabel* label;
        double width;
    };
    std::vector<Panel> panels_;
};

}  // namespace ui
