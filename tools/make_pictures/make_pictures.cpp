// Draws every picture of the program: toolbar pictures, splash, ruler, icons, About box.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

// Output folder, without a slash at its end. main sets it before the first picture is drawn, and
// save puts it in front of each name.
QString g_root;

// The name may contain folders, as in "toolbar/Nuevo.png"; missing ones are created first, because
// QImage::save does not make them. The suffix of the name selects the image format.
void save(const QImage& img, const QString& name) {
    const QString path = g_root + "/" + name;
    QDir().mkpath(QFileInfo(path).path());
    img.save(path);
}

const QColor kInk(40, 48, 72), kBlue(38, 92, 176), kRed(196, 40, 40), kPaper(252, 252, 246), kGold(214, 160, 40);

// Gives draw a new painter on a 16 by 16 image, so pens, brushes and fonts set for one picture do
// not reach the next. The image is cleared first because a new QImage holds undefined pixels, and
// the painter is ended before the image is saved.
void icon(const QString& name, const std::function<void(QPainter&)>& draw) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    save(img, "toolbar/" + name + ".png");
}

// Draws a sheet with its upper right corner folded. Coordinates end in .5 because an antialiased
// line one pixel wide then fills exactly one row or column instead of blurring over two. The
// painter keeps the last pen and the paper brush, so a caller that draws on must set what it
// needs.
void page(QPainter& p, bool lines = true) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    QPolygonF sheet({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}});
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
    if (lines) {
        p.setPen(QPen(QColor(150, 150, 170), 1));
        // Runs for y = 7, 9 and 11, giving lines at 7.5, 9.5 and 11.5.
        for (int y = 7; y <= 12; y += 2) p.drawLine(QPointF(5.5, y + .5), QPointF(11.5, y + .5));
    }
}

// Fonts need the QGuiApplication that main creates first. The text box starts one pixel above the
// image, which lifts the letter and leaves room for the underline at y 14.
void letter(QPainter& p, const QString& s, bool bold, bool italic, bool underline, QColor c = kInk) {
    QFont f("DejaVu Serif");
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRect(0, -1, 16, 16), Qt::AlignCenter, s);
    if (underline) p.fillRect(QRectF(3, 14, 10, 1.4), c);
}

void alignLines(QPainter& p, int mode) {
    p.setPen(QPen(kInk, 1.4));
    const int widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const double w = widths[i];
        const double x = mode == 0 ? 2 : mode == 1 ? 8 - w / 2 : 14 - w;
        p.drawLine(QPointF(x, 2.5 + i * 2.8), QPointF(x + w, 2.5 + i * 2.8));
    }
}

void drawToolbar() {
    icon("Nuevo", [](QPainter& p) { page(p, false); p.setPen(QPen(kGold, 1.5)); p.drawLine(9, 8, 9, 14); p.drawLine(6, 11, 12, 11); });
    icon("Abrir", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(236, 196, 96));
        p.drawPolygon(QPolygonF({{1.5, 4.5}, {6.5, 4.5}, {7.5, 6.5}, {13.5, 6.5}, {13.5, 13.5}, {1.5, 13.5}}));
        p.setBrush(QColor(250, 220, 130));
        // The front is drawn after the back and covers its lower part; its top edge is shifted
        // right by 2 so that the folder looks open.
        p.drawPolygon(QPolygonF({{3.5, 8.5}, {15.5, 8.5}, {13.5, 13.5}, {1.5, 13.5}}));
    });
    icon("Guardar", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
    });
    icon("Deshacer", [](QPainter& p) {
        QPainterPath path;
        path.moveTo(13, 13);
        // The curve ends at (4, 7), inside the arrowhead drawn afterwards, so the head hides the
        // blunt end of the line.
        path.cubicTo(14, 6, 8, 4, 4, 7);
        p.setPen(QPen(kBlue, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(kBlue);
        // Without an outline the head keeps the size of its polygon, with the tip at x 1.
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{1, 7}, {7, 3}, {7, 11}}));
    });
    icon("Imprimir", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        // Drawn last, so that the sheet coming out lies over the body.
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
    });
    icon("Buscar", [](QPainter& p) {
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(QColor(200, 225, 250));
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        // The rim crosses the diagonal near 6.5 + 4.5 * 0.71 = 9.7, so a handle starting at 10
        // joins it without entering the glass.
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    });
    icon("Configurar", [](QPainter& p) {
        page(p);
        // The brush that page leaves does not matter here, since lines use the pen alone.
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawLine(QPointF(5, 3), QPointF(5, 14));
        p.drawLine(QPointF(12, 6), QPointF(12, 14));
    });
    icon("Cortar", [](QPainter& p) {
        p.setPen(QPen(kInk, 1.3));
        // The two blades cross at (8, 7), and each ends near the ring on the opposite side.
        p.drawLine(QPointF(4, 1), QPointF(10, 10));
        p.drawLine(QPointF(12, 1), QPointF(6, 10));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRed, 1.5));
        p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
    });
    icon("Copiar", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        // The second sheet covers part of the first, so the order of these two calls decides which
        // one lies in front. The text lines from x 8 to 13 fall within the second.
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        p.setPen(QColor(150, 150, 170));
        for (int y = 7; y <= 12; y += 2) p.drawLine(QPointF(8, y + .5), QPointF(13, y + .5));
    });
    icon("Pegar", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(QRectF(2.5, 2.5, 10, 12), 1.5, 1.5);
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(5.5, 1.5, 4, 3));
        p.setBrush(kPaper);
        p.drawRect(QRectF(7.5, 6.5, 7, 8));
    });
    icon("Negrita", [](QPainter& p) { letter(p, "B", true, false, false); });
    icon("Cursiva", [](QPainter& p) { letter(p, "I", false, true, false); });
    icon("Subrayado", [](QPainter& p) { letter(p, "U", false, false, true); });
    icon("Izquierda", [](QPainter& p) { alignLines(p, 0); });
    icon("Centrado", [](QPainter& p) { alignLines(p, 1); });
    icon("Derecha", [](QPainter& p) { alignLines(p, 2); });
    icon("Punto", [](QPainter& p) {
        for (int i = 0; i < 3; ++i) {
            // Pen and brush are set again in every round, because the dot needs no outline while
            // the line after it needs a pen. The rows lie at y 3.5, 8 and 12.5.
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QPointF(3, 3.5 + i * 4.5), 1.6, 1.6);
            p.setPen(QPen(kInk, 1.2));
            p.drawLine(QPointF(6.5, 3.5 + i * 4.5), QPointF(14.5, 3.5 + i * 4.5));
        }
    });
    // Three pictures of the first list that no button shows.
    icon("Tachado", [](QPainter& p) { letter(p, "S", false, false, false); p.setPen(QPen(kRed, 1.4)); p.drawLine(2, 8, 14, 8); });
    icon("Fuente", [](QPainter& p) { letter(p, "A", false, false, false, kBlue); });
    // The bar is filled after the letter and covers whatever reaches below y 13.
    icon("Color", [](QPainter& p) { letter(p, "A", true, false, false); p.fillRect(QRectF(2, 13, 12, 3), kRed); });

    icon("Web", [](QPainter& p) {
        p.setPen(QPen(kBlue, 1.2));
        p.setBrush(QColor(210, 232, 255));
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        // Has the same height as the outer circle but a radius of 3 across, so it touches the
        // circle at top and bottom like a meridian.
        p.drawEllipse(QPointF(8, 8), 3, 6.5);
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    });
    icon("Calculator", [](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(120, 130, 150));
        p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Columns start at x 4.5, 7.1 and 9.7. The last key ends at 11.5, level with the right
        // edge of the display, and the last row ends at 14.5, inside the body.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(4.5 + c * 2.6, 7.5 + r * 2.6, 1.8, 1.8));
    });
    icon("Time", [](QPainter& p) {
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        p.setPen(QPen(kRed, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 9.5));
    });
    icon("Font", [](QPainter& p) {
        QFont f("DejaVu Sans");
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRect(0, 0, 9, 10), Qt::AlignCenter, "A");
        // The painter holds its own copy of the font, so a changed size takes effect only after
        // another setFont.
        f.setPixelSize(8);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRect(7, 6, 9, 10), Qt::AlignCenter, "a");
    });
    icon("Spell", [](QPainter& p) {
        QFont f("DejaVu Sans");
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRect(0, 0, 16, 8), Qt::AlignCenter, "abc");
        p.setPen(QPen(QColor(30, 150, 60), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({{4, 11}, {7, 14}, {13, 8}}));
    });
    // Two pictures of the second list that no button shows.
    icon("Preview", [](QPainter& p) { page(p); p.setPen(QPen(kBlue, 1.5)); p.drawEllipse(QPointF(8.5, 9.5), 3, 2); });
    icon("Html", [](QPainter& p) { letter(p, "<>", true, false, false, kBlue); });
}

// This format has no alpha channel and the new image is undefined, so the gradient has to cover
// the whole picture before anything else is drawn.
void drawSplash() {
    QImage img(429, 266, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The end point repeats the image height in pixels; if one changes, the other must too, or the
    // colours stop short or are cut off.
    QLinearGradient g(0, 0, 0, 266);
    g.setColorAt(0, QColor(34, 52, 96));
    g.setColorAt(1, QColor(88, 122, 180));
    p.fillRect(img.rect(), g);
    // A quill across the picture.
    QPainterPath feather;
    feather.moveTo(300, 200);
    // Two curves, out to (410, 20) and back to (300, 200), enclose the feather, so it can be
    // filled.
    feather.cubicTo(320, 120, 370, 60, 410, 20);
    feather.cubicTo(390, 80, 350, 150, 300, 200);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    // An alpha of 90 out of 255 lets the background show through.
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPath(feather);
    p.setPen(QPen(QColor(240, 220, 160), 2));
    // The shaft begins below the feather's lower tip at (300, 200), and that free end reads as the
    // nib.
    p.drawLine(QPointF(290, 215), QPointF(395, 40));
    QFont title("DejaVu Serif");
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 40, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, "Quillmere");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(220, 230, 250));
    p.drawText(QRect(28, 100, 300, 24), Qt::AlignLeft, "Word processor");
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Leaves the same margin on both sides: 24 pixels on the left and 429 - 405 = 24 on the right.
    p.drawLine(24, 220, 405, 220);
    p.end();
    save(img, "splash.png");
}

void drawRuler() {
    QImage img(766, 18, QImage::Format_RGB888);
    img.fill(QColor(252, 250, 236));
    QPainter p(&img);
    p.setPen(QColor(120, 110, 90));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so 765
    // by 17 frames the image of 766 by 18 exactly.
    p.drawRect(0, 0, 765, 17);
    QFont f("DejaVu Sans");
    f.setPixelSize(9);
    p.setFont(f);
    // 96 pixels to the inch, eighths between.
    for (int e = 1; e * 12 < 766; ++e) {
        const int x = e * 12;
        // A length of 0 marks a whole inch, which gets its number instead of a line. Half inches
        // get 7 pixels, quarters 5 and the other eighths 3. For e = 4 the line runs from y 10 to
        // 16, just above the frame. The last step is e = 63 at x 756, so the numbers go from 1 to
        // 7.
        const int len = e % 8 == 0 ? 0 : e % 4 == 0 ? 7 : e % 2 == 0 ? 5 : 3;
        // The box is 20 pixels wide and starts 10 to the left, which centres the number on its
        // inch.
        if (len == 0) p.drawText(QRect(x - 10, 2, 20, 14), Qt::AlignCenter, QString::number(e / 8));
        else p.drawLine(x, 17 - len, x, 16);
    }
    p.end();
    save(img, "ruler.png");
}

void drawIcons() {
    QImage app(32, 32, QImage::Format_ARGB32);
    app.fill(Qt::transparent);
    QPainter p(&app);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5, 3, 20, 26), 2, 2);
    p.setPen(QPen(QColor(150, 150, 170), 1.5));
    // Gives four lines, at y 10, 14, 18 and 22; the step to 26 is past the end.
    for (int y = 10; y <= 24; y += 4) p.drawLine(9, y, 21, y);
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The pen is drawn after the text lines so that it lies on top of them. Its gold tip follows,
    // overlapping the lower end of the shaft.
    p.drawLine(QPointF(14, 24), QPointF(29, 3));
    p.setPen(QPen(kGold, 1.5));
    p.drawLine(QPointF(12, 28), QPointF(14.5, 23.5));
    p.end();
    save(app, "quillmere.png");

    QImage docImg(32, 32, QImage::Format_ARGB32);
    docImg.fill(Qt::transparent);
    QPainter d(&docImg);
    d.setRenderHint(QPainter::Antialiasing);
    d.setPen(QPen(kInk, 1.5));
    d.setBrush(Qt::white);
    // The corner is cut by 7 pixels each way, and the polyline below adds the fold along the same
    // points.
    d.drawPolygon(QPolygonF({{6, 2}, {20, 2}, {27, 9}, {27, 30}, {6, 30}}));
    d.drawPolyline(QPolygonF({{20, 2}, {20, 9}, {27, 9}}));
    d.setPen(QPen(kBlue, 1.5));
    for (int y = 14; y <= 26; y += 4) d.drawLine(10, y, 23, y);
    d.end();
    save(docImg, "document.png");
}

void drawAbout() {
    QImage title(213, 35, QImage::Format_RGB888);
    QPainter p(&title);
    p.setRenderHint(QPainter::Antialiasing);
    // Fills every pixel, which the undefined new image needs. The colour equals the top of the
    // splash gradient.
    p.fillRect(title.rect(), QColor(34, 52, 96));
    QFont f("DejaVu Serif");
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(title.rect(), Qt::AlignCenter, "Quillmere");
    p.end();
    save(title, "about_title.png");

    QImage banner(409, 88, QImage::Format_RGB888);
    QPainter b(&banner);
    b.setRenderHint(QPainter::Antialiasing);
    // Runs from left to right over the full width of 409, from the lighter splash colour to the
    // darker one.
    QLinearGradient g(0, 0, 409, 0);
    g.setColorAt(0, QColor(88, 122, 180));
    g.setColorAt(1, QColor(34, 52, 96));
    b.fillRect(banner.rect(), g);
    QFont s("DejaVu Sans");
    s.setPixelSize(15);
    b.setFont(s);
    b.setPen(Qt::white);
    b.drawText(QRect(16, 10, 380, 30), Qt::AlignLeft | Qt::AlignVCenter, "Documents, spelling, web pages");
    b.drawText(QRect(16, 44, 380, 30), Qt::AlignLeft | Qt::AlignVCenter, "and a calculator, in one window.");
    b.end();
    save(banner, "about_banner.png");
}

}  // namespace

// The optional first argument names the output folder; the default is relative to the working
// directory. The application object must exist before any text is drawn, and g_root must be set
// before the first save. The five drawing calls do not depend on each other's results, so their
// order is free.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    g_root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/pictures");
    drawToolbar();
    drawSplash();
    drawRuler();
    drawIcons();
    drawAbout();
    return 0;
}
