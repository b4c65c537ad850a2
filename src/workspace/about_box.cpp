// Form4, the About box.
#include "workspace/about_box.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <array>

#include "common/ansi.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/process.h"

namespace {

namespace reg = ui::registry;

// Two places name the tool: the first value is used as a complete command line, the second as a
// folder to which kSysInfoFile is appended.
const QString kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kSysInfoValue = QStringLiteral("PATH");
const QString kSysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kSysInfoLocationValue = QStringLiteral("MSINFO");
const QString kSysInfoFile = QStringLiteral("/MSINFO32.EXE");

const QString kNotAvailable =
    QStringLiteral("La informaci\u00f3n del sistema no est\u00e1 disponible en este momento.");

// Also the longest value GetKeyValue can read, in bytes; a longer one makes the query fail.
constexpr reg::DWORD kBufferSize = 1024;

// A borderless picture at its place, as large as the picture itself.
QLabel* makePicture(QWidget* parent, const QString& name, const QString& resource, int left, int top) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    const QPixmap pixmap(resource);
    picture->setPixmap(pixmap);
    // Only the position is scaled from twips; the size comes from the pixmap, so the picture is
    // neither cut nor stretched.
    picture->setGeometry(QRect(ui::twipsRect(left, top, 0, 0).topLeft(), pixmap.size()));
    return picture;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAutoFillBackground(false);
    return label;
}

// Closes the key however the reading ends.
class KeyGuard {
public:
    // Takes over an open key, so construct it only after the key was opened successfully.
    explicit KeyGuard(reg::HKEY key) : key_(key) {}
    ~KeyGuard() { reg::RegCloseKey(key_); }
    // A copy would close the same key a second time.
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;

private:
    reg::HKEY key_;
};

}  // namespace

// CustomizeWindowHint switches off the default window decorations, so just the title and close
// button named here are requested.
Form4::Form4()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(ui::programName());
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quillmere.png")));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(ui::twipsToPixelsX(6405), ui::twipsToPixelsY(3540));

    Picture1 = makePicture(this, QStringLiteral("Picture1"), QStringLiteral(":/pictures/about_title.png"), 1440, 0);
    Picture2 = makePicture(this, QStringLiteral("Picture2"), QStringLiteral(":/pictures/about_banner.png"), 120, 600);

    Label1 = makeLabel(this, QStringLiteral("Label1"), QStringLiteral("The Quillmere team"),
                       ui::twipsRect(2040, 2040, 1755, 255));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label2 = makeLabel(this, QStringLiteral("Label2"),
                       QStringLiteral("Quillmere is free for everyone to use. Thank you for choosing it for "
                                      "your letters, notes and pages. Questions and ideas are welcome on the "
                                      "project's page."),
                       ui::twipsRect(120, 2400, 6135, 615));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setWordWrap(true);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::twipsRect(3480, 3120, 1335, 375));

    Command2 = new QPushButton(QStringLiteral("&System Info ..."), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ui::twipsRect(4800, 3120, 1335, 375));

    // Otherwise the dialog makes a button its default one, and Enter would press it
    // wherever the focus is.
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    ui::fitCaptions(this);
    setTabOrder(Command1, Command2);
    // Enter goes to the focused button, so with the focus starting here it closes the box until
    // the user moves on.
    Command1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    centreOnScreen();
}

void Form4::centreOnScreen() {
    // Without a screen of its own the dialog falls back to the primary one; with neither, it stays
    // where it is.
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) return;
    QRect frame = frameGeometry();
    // The available area leaves out space such as the taskbar. The frame is centred rather than
    // the client area because move() places the top left corner of the frame.
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
}

void Form4::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The frame's size is known only now.
    if (!e->spontaneous()) centreOnScreen();
}

Form4::~Form4() = default;

void Form4::Command1_Click() { close(); }

void Form4::Command2_Click() { StartSysInfo(); }

void Form4::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
            // Accepted here so that QDialog never sees it; its own handler would close the dialog.
            e->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Since autoDefault is off, the buttons let Enter through to the dialog, which clicks
            // the focused one itself. With the focus elsewhere the key is swallowed.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
            e->accept();
            return;
        default:
            QDialog::keyPressEvent(e);
    }
}

// The second registry place is tried only when the first cannot be read. If the first is read but
// its command does not start, the user gets the message straight away. Each successful start
// returns early, so the message at the end covers all the failures, including an empty value
// thrown from either read.
void Form4::StartSysInfo() {
    try {
        QString SysInfoPath;
        if (GetKeyValue(reg::HKEY_LOCAL_MACHINE, kSysInfoKey, kSysInfoValue, SysInfoPath)) {
            if (ui::StartCommandLine(SysInfoPath)) return;
        } else if (GetKeyValue(reg::HKEY_LOCAL_MACHINE, kSysInfoLocationKey, kSysInfoLocationValue, SysInfoPath)) {
            const QString program = SysInfoPath + kSysInfoFile;
            // The folder may be recorded although the program is gone, so the file is checked
            // before it is started.
            if (ui::OrdinaryFileExists(program) && ui::StartProgram(program)) return;
        }
    } catch (const EmptyValue&) {
    }
    ui::MsgBox(kNotAvailable, ui::Buttons::OK, ui::Icon::None);
}

bool Form4::GetKeyValue(reg::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal) {
    // Query alone: a user who may read the key but not change it is not refused.
    reg::HKEY hKey = 0;
    // The A functions take byte strings, so the names are encoded to ANSI first. Each temporary
    // array lives until the call ends, which keeps its pointer valid.
    if (reg::RegOpenKeyExA(KeyRoot, ansi::encode(KeyName).constData(), 0, reg::KEY_QUERY_VALUE, &hKey) !=
        reg::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    // Created only once the open has succeeded; from here on every return and the throw below
    // close the key.
    const KeyGuard guard(hKey);

    std::array<unsigned char, kBufferSize> buffer{};
    // Carries the buffer's capacity into the query and the number of bytes stored out of it.
    reg::DWORD KeyValSize = kBufferSize;
    reg::DWORD KeyValType = reg::REG_NONE;
    if (reg::RegQueryValueExA(hKey, ansi::encode(SubKeyRef).constData(), nullptr, &KeyValType, buffer.data(),
                              &KeyValSize) != reg::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    if (KeyValSize == 0) throw EmptyValue();

    QByteArray bytes(reinterpret_cast<const char*>(buffer.data()), qsizetype(KeyValSize));
    // Registry text is usually stored with its terminator: the four bytes of "abc" plus NUL become
    // "abc". Only one NUL is removed, and text stored without one keeps all its bytes.
    if (bytes.endsWith('\0')) bytes.chop(1);
    switch (KeyValType) {
        case reg::REG_SZ:
            KeyVal = ansi::decode(bytes);
            break;
        case reg::REG_DWORD: {
            // The buffer started as NULs, so a shorter number reads as its low bytes.
            const reg::DWORD number = reg::DWORD(buffer[0]) | reg::DWORD(buffer[1]) << 8 |
                                      reg::DWORD(buffer[2]) << 16 | reg::DWORD(buffer[3]) << 24;
            KeyVal = QString::number(number);
            break;
        }
        default:
            break;
    }
    return true;
}
