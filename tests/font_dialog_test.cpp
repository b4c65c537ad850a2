// The Font dialog: its window, its load from the selection, the size box and list,
// the colour swatch and what its buttons apply.
#include <QApplication>
#include <QFontDatabase>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include "editing/font_dialog.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;

namespace {

// Tests use the dialog in two ways. Calling load and then the handlers directly needs no nested
// event loop, while openAndRun goes through the menu and the real modal loop, for focus, keys and
// closing.
class FontDialogTest : public WorkspaceTest {
protected:
    // A loaded dialog for the active document, driven through its handlers.
    std::unique_ptr<Form2> load() {
        // Form_Load is called by hand because the dialog is not shown here. Tests that need a
        // visible window call show themselves afterwards.
        auto d = std::make_unique<Form2>(main.get());
        d->Form_Load();
        return d;
    }
    // Opens the dialog through Format > Font and runs `inside` while it is open.
    void openAndRun(const std::function<void(Form2*)>& inside,
                    const std::function<void()>& open = {}) {
        bool ran = false;
        // Opening the dialog blocks until it closes, so the work is queued beforehand and runs
        // inside the dialog's own event loop. If another modal window or none is active then, ran
        // stays false and the check at the end reports it.
        QTimer::singleShot(0, [&] {
            processEvents();
            auto* d = qobject_cast<Form2*>(QApplication::activeModalWidget());
            ran = d != nullptr;
            if (d) inside(d);
            // Whatever happened inside, the modal loop must end.
            if (QWidget* w = QApplication::activeModalWidget(); qobject_cast<Form2*>(w)) w->close();
        });
        // Without an opener the menu handler is called directly. A test can pass its own, for
        // example to trigger the menu action.
        if (open) open();
        else main->mnuFont_Click();
        EXPECT_TRUE(ran) << "the dialog was not shown modally";
    }
    void setUpSelection(const QString& content, int start, int length) {
        text(1)->setText(content);
        text(1)->select(start, length);
    }
    QString panel() const { return main->StatusBar1->panelText(1); }
    // Returns -1 when no entry is selected. That differs from the current row, which can be set
    // without a selection.
    static int selected(const QListWidget* list) {
        const auto items = list->selectedItems();
        return items.isEmpty() ? -1 : list->row(items.first());
    }
    static QString selectedText(const QListWidget* list) {
        const int row = selected(list);
        return row < 0 ? QString() : list->item(row)->text();
    }
    // What the sample shows before the load matches anything: the dialog's own font.
    static QFont dialogFont() { return Form2().font(); }
};

TEST_F(FontDialogTest, WindowAndControlsStandWhereTheyShould) {
    Form2 d;
    EXPECT_EQ(d.windowTitle(), "Font");
    // The design is given in twips, 1440 to the inch, so at 96 dots per inch 5865 by 3630 comes to
    // 391 by 242 pixels. Going through the same conversion keeps the test independent of the
    // screen's resolution.
    EXPECT_EQ(d.size(), QSize(ui::twipsToPixelsX(5865), ui::twipsToPixelsY(3630)));
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed border";
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // The position and size are in twips relative to the container, which is also the parent the
    // widget must have. Controls inside a frame therefore count from the frame's corner and not
    // from the window's.
    struct Control {
        QWidget* widget;
        const char* name;
        int left, top, width, height;
        QWidget* container;
    };
    const Control controls[] = {
        {d.List1, "List1", 120, 480, 1695, 2205, &d},       {d.Text1, "Text1", 2160, 480, 735, 285, &d},
        {d.List2, "List2", 2160, 840, 735, 1815, &d},       {d.Frame1, "Frame1", 3360, 240, 1335, 1695, &d},
        {d.Check1, "Check1", 120, 240, 855, 255, d.Frame1}, {d.Check2, "Check2", 120, 600, 855, 255, d.Frame1},
        {d.Check3, "Check3", 120, 960, 1095, 255, d.Frame1}, {d.Check4, "Check4", 120, 1320, 1095, 255, d.Frame1},
        {d.Frame2, "Frame2", 3600, 2040, 855, 855, &d},     {d.Label3, "Label3", 120, 360, 615, 255, d.Frame2},
        {d.Label4, "Label4", 120, 2880, 2895, 615, &d},     {d.Command1, "Command1", 4920, 480, 855, 375, &d},
        {d.Command2, "Command2", 4920, 960, 855, 375, &d},
    };
    // The frame's title is taller here than the design's, so its check boxes stand lower by
    // as much, all together; the wider "Underline" and "Strikethru" widen them and the frame.
    const int belowTitle = d.Check1->y() - ui::twipsToPixelsY(240);
    // The shift measured on Check1 is applied to the other controls in the frame as well, so it
    // needs a check of its own: the box has to start below the title.
    EXPECT_GE(d.Check1->y(), d.Frame1->contentsRect().top());
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), c.name);
        EXPECT_EQ(c.widget->parentWidget(), c.container);
        const QRect design(ui::twipsToPixelsX(c.left), ui::twipsToPixelsY(c.top), ui::twipsToPixelsX(c.width),
                           ui::twipsToPixelsY(c.height));
        // The frame and its check boxes follow a looser rule: left edge and height are exact, the
        // width may grow, and the boxes share one downward shift that the frame itself does not
        // have. The other controls must match the design exactly.
        if (c.container == d.Frame1 || c.widget == d.Frame1) {
            const QRect g = c.widget->geometry();
            EXPECT_EQ(g.topLeft(), design.topLeft() + QPoint(0, c.widget == d.Frame1 ? 0 : belowTitle));
            EXPECT_EQ(g.height(), design.height());
            EXPECT_GE(g.width(), design.width());
            if (c.container == d.Frame1) {
                EXPECT_TRUE(d.Frame1->contentsRect().contains(g));
            }
        } else {
            EXPECT_EQ(c.widget->geometry(), design);
        }
    }
    // The two captions sized to their text keep their place.
    EXPECT_EQ(d.Label1->pos(), QPoint(ui::twipsToPixelsX(600), ui::twipsToPixelsY(240)));
    EXPECT_EQ(d.Label2->pos(), QPoint(ui::twipsToPixelsX(2400), ui::twipsToPixelsY(240)));

    EXPECT_EQ(d.Label1->text(), "Font Face");
    EXPECT_EQ(d.Label2->text(), "Size");
    EXPECT_EQ(d.Text1->text(), "Text1");
    EXPECT_EQ(d.Frame1->title(), "Appearance");
    EXPECT_EQ(d.Check1->text(), "Bold");
    EXPECT_EQ(d.Check2->text(), "Italic");
    EXPECT_EQ(d.Check3->text(), "Underline");
    EXPECT_EQ(d.Check4->text(), "Strikethru");
    EXPECT_EQ(d.Frame2->title(), "Color");
    EXPECT_EQ(d.Label4->text(), "Sample Text");
    EXPECT_EQ(d.Command1->text(), "&Aceptar");
    EXPECT_EQ(d.Command2->text(), "&Cancelar");
    EXPECT_EQ(d.Label4->alignment(), Qt::AlignCenter);
    EXPECT_EQ(d.Label4->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(d.Label3->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(d.Label4->font(), d.font()) << "the sample starts in the dialog's font";
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter would then
    // press one. Both flags have to be off for the behaviour tested in EnterAndEscPressNothing.
    EXPECT_FALSE(d.Command1->isDefault() || d.Command1->autoDefault());
    EXPECT_FALSE(d.Command2->isDefault() || d.Command2->autoDefault());
}

TEST_F(FontDialogTest, TabGoesThroughTheControlsInOrderFromTheFaceList) {
    openAndRun([](Form2* d) {
        // The application has no focus widget until one of its windows is active, so the focus
        // checks have to wait for this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), d->List1);
        // The starting control is not in front but at the end, so the ninth Tab also proves that
        // the order wraps round to the face list.
        const QWidget* order[] = {d->Text1, d->List2, d->Check1, d->Check2, d->Check3,
                                  d->Check4, d->Command1, d->Command2, d->List1};
        for (const QWidget* next : order) {
            keys::press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
    });
}

TEST_F(FontDialogTest, EnterAndEscPressNothing) {
    setUpSelection("abc", 0, 3);
    text(1)->setSelBold(true);
    openAndRun([this](Form2* d) {
        ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
        // The text is bold and the box is now cleared, so if Enter reached the apply button the
        // selection would lose its bold. That makes an unwanted press visible in the document as
        // well as in the dialog closing.
        d->Check1->setChecked(false);
        // A list, a text box and a button treat Enter differently. The button is the strictest
        // case, since it has the focus itself when the key arrives.
        for (QWidget* w : {static_cast<QWidget*>(d->List1), static_cast<QWidget*>(d->Text1),
                           static_cast<QWidget*>(d->Command1)}) {
            w->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), w);
            keys::press(Qt::Key_Return);
            keys::press(Qt::Key_Escape);
            EXPECT_TRUE(d->isVisible()) << w->objectName().toStdString();
        }
        EXPECT_EQ(text(1)->SelBold(), true) << "nothing applied";
    });
}

TEST_F(FontDialogTest, LoadWritesThePanelAroundTheDocumentLookup) {
    // With no document open, the lookup opens one: the panel already reads the load's first message.
    for (int s = 1; s <= kSlots; ++s)
        if (doc(s)) doc(s)->close();
    processEvents();
    // With a document left open the lookup would find it, no window would be activated and the
    // recorder below would stay empty.
    ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    QString duringLookup;
    double widthDuringLookup = 0;
    // The activation of the new document's window is the one moment when the test can look into
    // the middle of the load. A null window means that none is active any more, and once a text is
    // recorded later activations are ignored.
    QObject::connect(main->mdiArea(), &QMdiArea::subWindowActivated, main.get(), [&](QMdiSubWindow* w) {
        if (!w || !duringLookup.isEmpty()) return;
        duringLookup = panel();
        widthDuringLookup = main->StatusBar1->panelWidth(1);
    });
    auto d = load();
    // This message must be on the panel before the lookup starts, and the closing one after the
    // load has finished. Swapping the lookup and the first message would change what is recorded
    // here.
    EXPECT_EQ(duringLookup, "Loading fonts ... please wait");
    EXPECT_EQ(widthDuringLookup, 3000);
    ASSERT_NE(d->docIndex, kNoDocument);
    EXPECT_EQ(d->docIndex, activeSlot());
    EXPECT_EQ(panel(), "Done.");
    EXPECT_EQ(main->StatusBar1->panelWidth(1), 3000);
}

TEST_F(FontDialogTest, WithNoDocumentToBeHadTheDialogIsNotShown) {
    while (!inUse[kSlots]) main->mnunew_Click();
    // All slots are taken and no window is active, so the lookup finds no document and cannot open
    // one. Some states of the MDI area keep a current window anyway, and then the situation cannot
    // be set up and the test is skipped.
    main->mdiArea()->setActiveSubWindow(nullptr);
    if (main->mdiArea()->currentSubWindow()) GTEST_SKIP() << "the MDI area keeps a current window";
    // The answer is queued before the menu call, because the message about the limit appears while
    // that call is running.
    dialogs->answerMessage(ui::Answer::OK);
    bool shown = false;
    // Keeps the test from hanging: should a modal window open after all, it is recorded and
    // closed, so the call below can return and the test fails normally.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    main->mnuFont_Click();
    processEvents();
    EXPECT_FALSE(shown);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].message.text, "You are only allowed 30 Documents opened at one time.");
    // The panel ends on the welcome text and neither on the loading message nor on the one for a
    // finished load.
    EXPECT_EQ(panel(), "Welcome to Quillmere");
}

TEST_F(FontDialogTest, FaceListHoldsEveryScreenFontOnceSorted) {
    const auto d = load();
    const QStringList families = ui::screenFonts();
    // The counts are compared with the screen fonts themselves, not with a fixed number, since the
    // installed fonts differ between machines.
    ASSERT_EQ(d->List1->count(), families.size());
    QStringList shown;
    for (int i = 0; i < d->List1->count(); ++i) shown << d->List1->item(i)->text();
    EXPECT_EQ(shown, SortedFaces(families));
    for (const char* standIn : {"Monospace", "Sans Serif", "Serif"}) EXPECT_FALSE(shown.contains(standIn)) << standIn;
    // Whole sizes from 5 to 72 make 68 entries, so entry i holds i + 5, as in 0 for 5, 5 for 10
    // and 67 for 72. Each text tested here begins with a blank, and comparisons elsewhere must
    // include it.
    ASSERT_EQ(d->List2->count(), 68);
    EXPECT_EQ(d->List2->item(0)->text(), " 5");
    EXPECT_EQ(d->List2->item(5)->text(), " 10");
    EXPECT_EQ(d->List2->item(67)->text(), " 72");
}

TEST(SortedFacesTest, LettersInEitherCaseSortTogether) {
    // Ordering by character code would put Arial, B and Z before a. Here case decides only between
    // otherwise equal names: B comes before b although the input has them the other way round, and
    // aria comes before Arial because it is a prefix of it.
    EXPECT_EQ(SortedFaces({"b", "Z", "a", "B", "Arial", "aria", "10 Pitch"}),
              QStringList({"10 Pitch", "a", "aria", "Arial", "B", "b", "Z"}));
    EXPECT_EQ(SortedFaces({}), QStringList());
}

TEST_F(FontDialogTest, LoadFromNineAndThreeQuarterPointTypeSelectsNine) {
    // The document's own default face, Arial, is no screen font here: the sample keeps its face.
    setUpSelection("small type", 0, 10);
    // Pins the starting size, since the rest depends on its fraction: 9.75 selects the entry for 9
    // and not the nearer 10.
    ASSERT_EQ(text(1)->SelFontSize(), 9.75);
    auto d = load();
    EXPECT_EQ(selectedText(d->List2), " 9");
    EXPECT_EQ(d->Text1->text(), " 9");
    EXPECT_EQ(d->sampleSize(), 9.0);
    d->Command1_Click();
    // Applying without touching anything still changes the text from 9.75 to 9, because the sample
    // took its size from the list entry.
    EXPECT_EQ(text(1)->SelFontSize(), 9.0);
}

TEST_F(FontDialogTest, LoadMatchesAListedFaceAndTheStyles) {
    setUpSelection("styled", 0, 6);
    // A listed face and a whole size are set on purpose, so that both lists find a match. Two of
    // the four styles are on, which shows that each check box follows its own property.
    text(1)->setSelFontName("DejaVu Serif");
    text(1)->setSelFontSize(20);
    text(1)->setSelItalic(true);
    text(1)->setSelStrikeThru(true);
    auto d = load();
    EXPECT_EQ(selectedText(d->List1), "DejaVu Serif");
    EXPECT_EQ(d->sampleFace(), "DejaVu Serif");
    EXPECT_EQ(selectedText(d->List2), " 20");
    EXPECT_EQ(d->sampleSize(), 20.0);
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_TRUE(d->Check2->isChecked());
    EXPECT_FALSE(d->Check3->isChecked());
    EXPECT_TRUE(d->Check4->isChecked());
    // The sample must carry the same styles as the boxes, since a box could be ticked without its
    // change reaching the label.
    const QFont f = d->Label4->font();
    EXPECT_FALSE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_FALSE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(d->Label3->palette().color(QPalette::Window), QColor(Qt::black)) << "the colour is not read";
}

TEST_F(FontDialogTest, MixedOrUnlistedValuesSelectNothingAndAceptarGivesTheSamplesDefaults) {
    const QFont defaults = dialogFont();
    // The flags say whether each list should find an entry. Two sizes leaves the face unmatched as
    // well, because the text keeps the default face, which is not a screen font here. The two
    // sizes outside the list, 4.5 and 73, lie just beyond its ends of 5 and 72.
    struct Case {
        const char* what;
        std::function<void(ui::RichTextBox*)> prepare;
        bool faceMatches, sizeMatches;
    };
    const Case cases[] = {
        {"two sizes", [](ui::RichTextBox* t) { t->select(0, 2); t->setSelFontSize(20); t->select(0, 4); }, false, false},
        {"two faces",
         [](ui::RichTextBox* t) {
             t->setSelFontName("DejaVu Serif");
             t->setSelFontSize(12);
             t->select(0, 2);
             t->setSelFontName("Liberation Mono");
             t->select(0, 4);
         },
         false, true},
        {"below 5", [](ui::RichTextBox* t) { t->setSelFontSize(4.5); }, false, false},
        {"73 points", [](ui::RichTextBox* t) { t->setSelFontName("DejaVu Sans"); t->setSelFontSize(73); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setUpSelection("abcd", 0, 4);
        c.prepare(text(1));
        auto d = load();
        EXPECT_EQ(selected(d->List1) >= 0, c.faceMatches);
        EXPECT_EQ(selected(d->List2) >= 0, c.sizeMatches);
        // Without a matching entry nothing writes to the size box, so it keeps its design text,
        // and the sample keeps the size of the dialog's own font.
        if (!c.sizeMatches) {
            EXPECT_EQ(d->Text1->text(), "Text1");
            EXPECT_EQ(d->sampleSize(), defaults.pointSizeF());
        }
        if (!c.faceMatches) {
            EXPECT_EQ(d->sampleFace(), defaults.family());
        }
        // Face and size are read before the click, as they are what the click should write. A
        // selection of mixed type thus becomes uniform, in the sample's values.
        const QString face = d->sampleFace();
        const double size = d->sampleSize();
        d->Command1_Click();
        text(1)->select(0, 4);
        EXPECT_EQ(text(1)->SelFontName(), face);
        EXPECT_EQ(text(1)->SelFontSize(), size);
    }
}

TEST_F(FontDialogTest, PartlyBoldSelectionOpensClearAndBecomesRegular) {
    setUpSelection("half bold", 0, 9);
    // Bold covers 4 of 9 characters, so the whole selection has no single answer for bold. The
    // dialog treats that as not bold, and applying then clears the bold part too.
    text(1)->select(0, 4);
    text(1)->setSelBold(true);
    text(1)->select(0, 9);
    auto d = load();
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_FALSE(d->Label4->font().bold());
    d->Command1_Click();
    text(1)->select(0, 9);
    EXPECT_EQ(text(1)->SelBold(), false);
}

TEST_F(FontDialogTest, AceptarWithoutChangesWritesAllSevenValues) {
    setUpSelection("all seven", 0, 9);
    text(1)->setSelFontName("Liberation Serif");
    // The fraction is there to show that the size passes through the list: 14.5 selects the entry
    // for 14, and that is what gets written back.
    text(1)->setSelFontSize(14.5);
    text(1)->setSelBold(true);
    text(1)->setSelUnderline(true);
    text(1)->setSelColor(Qt::red);
    auto d = load();
    // Taken from the sample before the click. The test expects whatever colour labels have in the
    // current palette and not a fixed black.
    const QColor labelText = d->Label4->palette().color(QPalette::WindowText);
    d->Command1_Click();
    text(1)->select(0, 9);
    EXPECT_EQ(text(1)->SelFontName(), "Liberation Serif");
    EXPECT_EQ(text(1)->SelFontSize(), 14.0) << "the whole-number entry";
    EXPECT_EQ(text(1)->SelBold(), true);
    EXPECT_EQ(text(1)->SelItalic(), false);
    EXPECT_EQ(text(1)->SelUnderline(), true);
    EXPECT_EQ(text(1)->SelStrikeThru(), false);
    EXPECT_EQ(text(1)->SelColor(), labelText) << "the colour of labels replaces red";
    EXPECT_EQ(panel(), "Welcome to Quillmere");
    EXPECT_EQ(main->StatusBar1->panelWidth(1), 3000);
}

TEST_F(FontDialogTest, EveryChoiceReachesTheSampleAndAceptarAppliesIt) {
    setUpSelection("choose", 0, 6);
    auto d = load();
    // value(0) gives a null item when the search finds nothing, so a missing font shows up in the
    // checks of the sample below and not as an access past the end of a list.
    d->List1->setCurrentRow(d->List1->row(d->List1->findItems("DejaVu Sans Mono", Qt::MatchExactly).value(0)));
    d->List2->setCurrentRow(d->List2->row(d->List2->findItems(" 30", Qt::MatchExactly).value(0)));
    for (QCheckBox* c : {d->Check1, d->Check2, d->Check3, d->Check4}) c->setChecked(true);
    // Italic is switched on with the others and then off again, so the sample has to follow a
    // change in both directions.
    d->Check2->setChecked(false);
    // The scripted answer has to be waiting before the swatch handler runs, because the handler
    // asks for a colour at once.
    dialogs->answerColor(QColor(0, 128, 0));
    d->Label3_Click();

    // First the sample and the controls are checked, then the document after the click. A failure
    // in the second part alone points to the apply step.
    const QFont f = d->Label4->font();
    EXPECT_EQ(f.family(), "DejaVu Sans Mono");
    EXPECT_EQ(f.pointSizeF(), 30.0);
    EXPECT_TRUE(f.bold() && !f.italic() && f.underline() && f.strikeOut());
    EXPECT_EQ(d->Text1->text(), " 30");
    EXPECT_EQ(d->sampleColor(), QColor(0, 128, 0));
    EXPECT_EQ(d->Label3->palette().color(QPalette::Window), QColor(0, 128, 0));

    d->Command1_Click();
    text(1)->select(0, 6);
    EXPECT_EQ(text(1)->SelFontName(), "DejaVu Sans Mono");
    EXPECT_EQ(text(1)->SelFontSize(), 30.0);
    EXPECT_EQ(text(1)->SelBold(), true);
    EXPECT_EQ(text(1)->SelItalic(), false);
    EXPECT_EQ(text(1)->SelUnderline(), true);
    EXPECT_EQ(text(1)->SelStrikeThru(), true);
    EXPECT_EQ(text(1)->SelColor(), QColor(0, 128, 0));
}

TEST_F(FontDialogTest, SampleKeepsItsBlackBorderWhateverColourItsTextHas) {
    setUpSelection("abc", 0, 3);
    auto d = load();
    d->show();
    // A clearly non-black text colour is needed, so that a border drawn in the text colour would
    // fail the pixel checks.
    dialogs->answerColor(QColor(0, 128, 0));
    d->Label3_Click();
    processEvents();
    const QImage shot = d->Label4->grab().toImage();
    const int w = shot.width(), h = shot.height();
    // One corner and the middle of each side. Together they show that the border runs all round
    // and touches the edge of the label.
    for (const QPoint at : {QPoint(0, 0), QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(0, h / 2)})
        EXPECT_EQ(shot.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
    bool greenText = false;
    for (int y = 1; y < h - 1 && !greenText; ++y)
        for (int x = 1; x < w - 1 && !greenText; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Smoothed letter edges mix the colour with white, so an exact match could miss. The
            // test asks for green at more than twice the red and the blue: (0,128,0) passes, while
            // white, black and grey do not.
            greenText = c.green() > 60 && c.red() < c.green() / 2 && c.blue() < c.green() / 2;
        }
    EXPECT_TRUE(greenText) << "the text itself shows the chosen colour";
}

TEST_F(FontDialogTest, SizeBoxAndSizeListFollowEachOther) {
    setUpSelection("size", 0, 4);
    text(1)->setSelFontSize(9);
    auto d = load();
    d->show();
    ASSERT_EQ(selectedText(d->List2), " 9");

    // Typed texts that no entry has change nothing.
    for (const char* typed : {"", "4", "100", "9.5", "abc", "1E999"}) {
        SCOPED_TRACE(typed);
        // Covers an empty box, numbers on either side of the range, a fraction, a word and a
        // number too large for a double. The fraction shows that typed sizes are not cut to a
        // whole number, unlike the size read from the text. What was typed stays in the box.
        d->Text1->setText(typed);
        EXPECT_EQ(selectedText(d->List2), " 9");
        EXPECT_EQ(d->sampleSize(), 9.0);
        EXPECT_EQ(d->Text1->text(), typed);
    }

    // Emptied, then 1: nothing; then 2: " 12".
    d->Text1->clear();
    d->activateWindow();
    // Keys go to the focus widget of the active window, so both have to be settled before the
    // digits are typed.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == d.get(); }));
    d->Text1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), d->Text1);
    // On its own, 1 is below the smallest entry and selects nothing, so the box keeps the bare
    // digit. That is what lets the second digit complete it to 12.
    keys::press(Qt::Key_1);
    EXPECT_EQ(d->Text1->text(), "1");
    EXPECT_EQ(selectedText(d->List2), " 9");
    EXPECT_EQ(d->sampleSize(), 9.0);
    keys::press(Qt::Key_2);
    EXPECT_EQ(selectedText(d->List2), " 12");
    // The selected entry writes its own text into the box, leading blank included. That write is
    // itself a change of the box, and it reads as the same size, so box and list settle.
    EXPECT_EQ(d->Text1->text(), " 12");
    EXPECT_EQ(d->sampleSize(), 12.0);

    // A value with blanks in it reads as its number: the entry's own text replaces it.
    d->Text1->setText("2 4");
    EXPECT_EQ(selectedText(d->List2), " 24");
    EXPECT_EQ(d->Text1->text(), " 24");
    // The entry that is chosen already, typed again: the box shows the entry's text.
    d->Text1->setText("24");
    EXPECT_EQ(d->Text1->text(), " 24");

    // A click on an entry of the list.
    QListWidgetItem* entry = d->List2->item(d->List2->count() - 1);
    // The last entry is out of view at first. Scrolling brings its rectangle inside the viewport,
    // where a click can hit it.
    d->List2->scrollToItem(entry);
    QTest::mouseClick(d->List2->viewport(), Qt::LeftButton, {}, d->List2->visualItemRect(entry).center());
    EXPECT_EQ(d->Text1->text(), " 72");
    EXPECT_EQ(d->sampleSize(), 72.0);
    d->hide();
}

TEST_F(FontDialogTest, ColourSwatchKeepsTheColourLastChosenInThisOpening) {
    setUpSelection("colour", 0, 6);
    // The text is blue so that the black after a cancelled first choice can be told from a colour
    // read out of the selection.
    text(1)->setSelColor(Qt::blue);
    {
        auto d = load();
        // Cancelled on first use: black, also for the sample.
        dialogs->answerColor(std::nullopt);
        d->Label3_Click();
        EXPECT_EQ(d->sampleColor(), QColor(Qt::black));
        EXPECT_EQ(d->Label3->palette().color(QPalette::Window), QColor(Qt::black));
        dialogs->answerColor(QColor(200, 10, 10));
        // The second choice is accepted and the third cancelled, so the cancel has to fall back on
        // the last chosen colour and not on black.
        d->Label3_Click();
        dialogs->answerColor(std::nullopt);
        d->Label3_Click();
        EXPECT_EQ(d->sampleColor(), QColor(200, 10, 10));
        EXPECT_EQ(d->Label3->palette().color(QPalette::Window), QColor(200, 10, 10));
        d->Command2_Click();
    }
    // A new opening starts from black again.
    auto d = load();
    dialogs->answerColor(std::nullopt);
    d->Label3_Click();
    EXPECT_EQ(d->sampleColor(), QColor(Qt::black));
    // One call for each click on the swatch: cancelled, chosen and cancelled in the first opening,
    // then cancelled in the second.
    EXPECT_EQ(int(dialogs->calls().size()), 4);
    EXPECT_EQ(text(1)->SelColor(), QColor(Qt::blue)) << "nothing applied yet";
}

TEST_F(FontDialogTest, SwatchOpensTheColourDialogOnAClick) {
    auto d = load();
    d->show();
    dialogs->answerColor(QColor(1, 2, 3));
    // Sends a real mouse click to the label, where the other tests call its handler directly. It
    // proves that the two are connected.
    QTest::mouseClick(d->Label3, Qt::LeftButton);
    EXPECT_EQ(d->sampleColor(), QColor(1, 2, 3));
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].kind, ui::ScriptedDialogs::Kind::Color);
    d->hide();
}

TEST_F(FontDialogTest, CancelarAndTheCloseButtonApplyNothing) {
    setUpSelection("keep", 0, 4);
    text(1)->setSelItalic(true);
    // Selects the text again before reading, so the values come from the document whatever the
    // dialog did to the selection. Arial at 9.75 is the default, while italic was set by the test
    // and is switched off in the dialog both times.
    const auto check = [this] {
        text(1)->select(0, 4);
        EXPECT_EQ(text(1)->SelItalic(), true);
        EXPECT_EQ(text(1)->SelFontSize(), 9.75);
        EXPECT_EQ(text(1)->SelFontName(), "Arial");
    };
    openAndRun([](Form2* d) {
        d->Check2->setChecked(false);
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        // Checked inside the callback, since openAndRun closes a dialog that is still open and
        // would hide a button that does nothing.
        EXPECT_FALSE(d->isVisible());
    });
    check();
    EXPECT_EQ(panel(), "Welcome to Quillmere");

    openAndRun([](Form2* d) {
        d->Check2->setChecked(false);
        d->close();  // the title bar's close button
    });
    check();
    // The cancel button writes the welcome text to the panel. Closing by the title bar does not go
    // through that handler, so the last message of the load stays.
    EXPECT_EQ(panel(), "Done.");
}

TEST_F(FontDialogTest, FormatFontShowsTheDialogModallyAndAceptarApplies) {
    setUpSelection("through the menu", 0, 16);
    QAction* item = main->item("mnufont");
    EXPECT_EQ(item->text(), "&Font");
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F9));
    // The action itself is triggered here, which covers the link from the menu item to the handler
    // that openAndRun would otherwise call directly.
    openAndRun(
        [](Form2* d) {
            EXPECT_TRUE(d->isModal());
            EXPECT_EQ(d->windowTitle(), "Font");
            d->Check1->setChecked(true);
            QTest::mouseClick(d->Command1, Qt::LeftButton);
        },
        [item] { item->trigger(); });
    text(1)->select(0, 16);
    EXPECT_EQ(text(1)->SelBold(), true);
    EXPECT_EQ(panel(), "Welcome to Quillmere");
    // Lets events left over from the close run first, then looks for a dialog still held as a
    // child of the main window, where repeated openings would pile up.
    processEvents();
    EXPECT_TRUE(main->findChildren<Form2*>().isEmpty()) << "unloaded at its close";
}

}  // namespace
