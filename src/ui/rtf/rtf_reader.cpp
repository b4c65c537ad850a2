/*
 * Turns RTF bytes into a document in one forward pass, a brace, control word or stretch of text at
 * a time. An opening brace copies the current state onto a stack and a closing brace drops it,
 * which is how formatting ends with its group. Text bytes wait in a buffer until something is
 * about to change the state, because their code page depends on the font in force. The font,
 * colour and list tables are gathered on the way and looked up by later text, and finished text
 * goes to the Builder. Malformed input is read past, and fixed limits bound nesting and table
 * sizes.
 */
#include "ui/rtf/rtf_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "ui/rtf/codepage.h"

namespace rtf {
namespace {

// Where the text of a group goes.
enum class Dest : uint8_t {
    Text,               // the document
    Display,            // \pntext, \listtext: a list label, kept only for numbered lists
    Skip,               // read past: unknown and unmodelled destinations
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    Pn,                 // the older paragraph numbering properties
    FieldInst,          // a field's instruction
};

// What a group publishes to its parent when it closes.
enum class Role : uint8_t { None, Pn, List, ListLevel, ListOverride, Upr, Field };

// Decides what becomes of a list label: Bullet sets the paragraph's bullet flag and drops the
// label, Numbered keeps the label as text, and None drops it without a flag.
enum class ListKind : uint8_t { None, Bullet, Numbered };

// Looked up in fontOf and currentFormat when text arrives, so a \deff that follows still counts.
constexpr int32_t kDefaultFont = INT32_MIN;  // \deff, whatever it turns out to be

// Holds the numbers as RTF gives them, so font and colour are table indexes that currentFormat
// resolves. The defaults are also what \plain restores. The comparison serves the format cache.
struct CharState {
    int32_t font = kDefaultFont;
    int32_t halfPoints = 24;
    int32_t color = 0;  // index into the colour table
    int32_t offset = 0;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    bool operator==(const CharState&) const = default;
};

// A positive ls takes precedence over pn in listKind. \pard resets the list membership together
// with the indents and alignment.
struct ParaState {
    ParaFormat format;
    int32_t ls = 0, ilvl = 0;
    ListKind pn = ListKind::None;
};

// Copied whole for a new group, with just the role reset, so a child inherits its parent's
// destination. What has to survive the closing brace is handed to the parent or the tables in
// closeGroup.
struct State {
    CharState chr;
    ParaState para;
    uint8_t uc = 1;
    Dest dest = Dest::Text;
    Role role = Role::None;
    Dest resume = Dest::Text;  // for \upr: where its \ud part goes
    ListKind collect = ListKind::None;  // \pn: the kind being read
    int32_t nfc = 0;                    // \listlevel: its number format
};

enum class Kw : uint8_t {
    Unknown,
    // destinations
    FontTbl, ColorTbl, ListTable, ListOverrideTable, PnText, ListText, Pn, FldRslt, Upr, Ud, QmCharOffset, SkipDest,
    Field, FldInst, NestTableProps,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Bin, Uc, U,
    // font and colour tables
    F, FCharset, Cpg, Red, Green, Blue,
    // lists
    List, ListLevel, LevelNfc, ListId, ListOverride, Ls, Ilvl, PnLvlBlt, PnLvlBody, PnLvlCont, PnLvl,
    // characters
    Plain, Fs, B, I, Ul, UlNone, UlOn, Strike, Cf, Up, Dn, Super, Sub, NoSuperSub, V,
    // paragraphs
    Pard, Li, Ri, Fi, Ql, Qr, Qc, Qj, Par, Cell, Row, NestCell, NestRow, Itap,
    // characters of their own
    Char,
};

struct KwInfo {
    Kw kw;
    char16_t ch = 0;  // for Kw::Char
};

// Built on the first call and kept. The keys are views of string literals, so they stay valid as
// long as the table. Lookups are case-sensitive, and emplace keeps the first entry for a repeated
// name.
const std::unordered_map<std::string_view, KwInfo>& keywords() {
    static const auto table = [] {
        std::unordered_map<std::string_view, KwInfo> t;
        auto add = [&](std::string_view name, Kw kw, char16_t ch = 0) { t.emplace(name, KwInfo{kw, ch}); };
        add("fonttbl", Kw::FontTbl);
        add("colortbl", Kw::ColorTbl);
        add("listtable", Kw::ListTable);
        add("listoverridetable", Kw::ListOverrideTable);
        add("pntext", Kw::PnText);
        add("listtext", Kw::ListText);
        add("pn", Kw::Pn);
        add("fldrslt", Kw::FldRslt);
        add("upr", Kw::Upr);
        add("ud", Kw::Ud);
        add("qmcharoffset", Kw::QmCharOffset);
        add("field", Kw::Field);
        add("fldinst", Kw::FldInst);
        add("nesttableprops", Kw::NestTableProps);
        // These need naming even where files write them without \*: an unknown word with no star
        // is ignored, and the text of its group would then flow into the document.
        for (std::string_view d :
             {"stylesheet", "info", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
              "annotation", "atnid", "atnauthor", "atndate", "atnref", "atrfstart", "atrfend", "nonesttables", "shp",
              "shpinst", "shprslt", "shppict", "nonshppict", "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "author",
              "operator", "title", "subject", "keywords", "comment", "doccomm", "company", "manager", "category",
              "creatim", "revtim", "printim", "buptim", "hlinkbase", "template", "revtbl", "rsidtbl", "filetbl",
              "private", "docvar", "pntxta", "pntxtb", "leveltext", "levelnumbers", "listname", "listpicture",
              "datafield", "formfield", "themedata", "colorschememapping", "datastore", "latentstyles", "xmlnstbl",
              "generator", "userprops", "pgdsctbl", "mmathPr", "fchars", "lchars", "protusertbl", "background",
              "passwordhash", "password", "do"})
            add(d, Kw::SkipDest);
        add("ansi", Kw::Ansi);
        add("mac", Kw::Mac);
        add("pc", Kw::Pc);
        add("pca", Kw::Pca);
        add("ansicpg", Kw::AnsiCpg);
        add("deff", Kw::Deff);
        add("bin", Kw::Bin);
        add("uc", Kw::Uc);
        add("u", Kw::U);
        add("f", Kw::F);
        add("fcharset", Kw::FCharset);
        add("cpg", Kw::Cpg);
        add("red", Kw::Red);
        add("green", Kw::Green);
        add("blue", Kw::Blue);
        add("list", Kw::List);
        add("listlevel", Kw::ListLevel);
        add("levelnfc", Kw::LevelNfc);
        add("levelnfcn", Kw::LevelNfc);
        add("listid", Kw::ListId);
        add("listoverride", Kw::ListOverride);
        add("ls", Kw::Ls);
        add("ilvl", Kw::Ilvl);
        add("pnlvlblt", Kw::PnLvlBlt);
        add("pnlvlbody", Kw::PnLvlBody);
        add("pnlvlcont", Kw::PnLvlCont);
        add("pnlvl", Kw::PnLvl);
        add("plain", Kw::Plain);
        add("fs", Kw::Fs);
        add("b", Kw::B);
        add("i", Kw::I);
        add("ul", Kw::Ul);
        add("ulnone", Kw::UlNone);
        // The model has one underline flag, so the underline styles are folded into it.
        for (std::string_view u : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth", "ulw", "ulwave", "ulhwave",
                                   "ululdbwave", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulldash", "ulthldash"})
            add(u, Kw::UlOn);
        add("strike", Kw::Strike);
        add("striked", Kw::Strike);
        add("cf", Kw::Cf);
        add("up", Kw::Up);
        add("dn", Kw::Dn);
        add("super", Kw::Super);
        add("sub", Kw::Sub);
        add("nosupersub", Kw::NoSuperSub);
        add("v", Kw::V);
        add("pard", Kw::Pard);
        add("li", Kw::Li);
        add("lin", Kw::Li);
        add("ri", Kw::Ri);
        add("rin", Kw::Ri);
        add("fi", Kw::Fi);
        add("ql", Kw::Ql);
        add("qr", Kw::Qr);
        add("qc", Kw::Qc);
        add("qj", Kw::Qj);
        add("qd", Kw::Qj);
        add("par", Kw::Par);
        // Section, page and column breaks have no place in the model, so they end the paragraph
        // just as \par does.
        add("sect", Kw::Par);
        add("page", Kw::Par);
        add("column", Kw::Par);
        add("cell", Kw::Cell);
        add("nestcell", Kw::NestCell);
        add("row", Kw::Row);
        add("nestrow", Kw::NestRow);
        add("itap", Kw::Itap);
        add("tab", Kw::Char, u'\t');
        add("line", Kw::Char, 0x2028);
        add("emdash", Kw::Char, 0x2014);
        add("endash", Kw::Char, 0x2013);
        add("emspace", Kw::Char, 0x2003);
        add("enspace", Kw::Char, 0x2002);
        add("qmspace", Kw::Char, 0x2005);
        add("bullet", Kw::Char, 0x2022);
        add("lquote", Kw::Char, 0x2018);
        add("rquote", Kw::Char, 0x2019);
        add("ldblquote", Kw::Char, 0x201C);
        add("rdblquote", Kw::Char, 0x201D);
        add("zwj", Kw::Char, 0x200D);
        add("zwnj", Kw::Char, 0x200C);
        add("zwbo", Kw::Char, 0x200B);
        add("ltrmark", Kw::Char, 0x200E);
        add("rtlmark", Kw::Char, 0x200F);
        return t;
    }();
    return table;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes 64 bits so that a caller can negate or multiply first and clamp afterwards without
// overflowing 32 bits.
int32_t clampTo(int64_t v, int32_t lo, int32_t hi) { return int32_t(std::clamp<int64_t>(v, lo, hi)); }

// face stays -1 until text uses the font. A table entry that no text refers to therefore adds no
// name to the document.
struct FontDef {
    std::u16string name;
    int codePage = 0;  // 0: the document's
    int32_t face = -1;  // into the document's fonts, once used
    bool symbol = false;
};

// Fonts whose codes are pictures, not the characters of a code page.
bool isSymbolFace(std::u16string_view name) {
    static const char* const faces[] = {"Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings",
                                        "Marlett", "MT Extra", "ZapfDingbats", "Zapf Dingbats"};
    for (const char* f : faces) {
        // Compares whole names with ASCII case folded: "WINGDINGS" matches, while a longer name
        // that merely begins with "Symbol" fails on length.
        const size_t n = std::strlen(f);
        if (name.size() != n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) {
            const char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? char16_t(name[i] + 32) : name[i];
            const char e = f[i] >= 'A' && f[i] <= 'Z' ? char(f[i] + 32) : f[i];
            same = c == char16_t(e);
        }
        if (same) return true;
    }
    return false;
}

void trimFaceName(std::u16string& name) {
    const auto space = [](char16_t ch) { return ch == u' ' || ch == u'\t'; };
    while (!name.empty() && space(name.back())) name.pop_back();
    size_t lead = 0;
    while (lead < name.size() && space(name[lead])) ++lead;
    name.erase(0, lead);
}

// An open field: where the text stood when it began, and its instruction.
struct Field {
    // Both marks are compared when the field closes, to see whether its result put anything into
    // the document.
    size_t textMark = 0, paragraphMark = 0;
    std::u16string instruction;
};
// Bounds the memory an instruction can take; addToInstruction drops what goes beyond it.
constexpr size_t kMaxInstruction = 512;

class Reader {
public:
    // Keeps a view of the input, so the bytes must stay alive until run returns.
    explicit Reader(std::string_view in) : in_(in), builder_(doc_) {}

    Document run() {
        while (pos_ < in_.size() && !done_) step();
        // Reached when the input ends before the outermost group closes: the text so far is still
        // closed into a paragraph. If no brace ever opened, there is no state to finish with.
        if (!done_ && !stack_.empty()) finishDocument();
        // finish(0) uses format 0 for the mark of a lone empty paragraph, so that format has to
        // exist first.
        if (doc_.formats.empty()) builder_.format(CharFormat{});
        builder_.finish(0);
        // Moves the document out, so a Reader serves for one run.
        return std::move(doc_);
    }

private:
    State& top() { return stack_.back(); }
    const State& top() const { return stack_.back(); }
    State* parent() { return stack_.size() >= 2 ? &stack_[stack_.size() - 2] : nullptr; }

    void step() {
        const char c = in_[pos_];
        if (stack_.empty()) {
            // Before the outermost group: nothing counts.
            if (c == '{') {
                // The outermost group starts from the default state; deeper ones copy their parent
                // in openGroup.
                stack_.emplace_back();
            }
            ++pos_;
            return;
        }
        switch (c) {
            case '{':
                ++pos_;
                openGroup();
                break;
            case '}':
                ++pos_;
                closeGroup();
                break;
            case '\\':
                ++pos_;
                control();
                break;
            case '\r':
            case '\n':
                ++pos_;
                break;
            default:
                textBytes();
                break;
        }
    }

    void openGroup() {
        flush();
        skip_ = 0;
        star_ = false;
        // Past the limit no state is pushed. The groups are merely counted, so that their closing
        // braces are matched and do not pop real states.
        if (stack_.size() >= Limits::maxDepth) {
            ++overflow_;
            return;
        }
        State s = top();
        s.role = Role::None;
        stack_.push_back(s);
    }

    void closeGroup() {
        // Must come before the pop: the waiting bytes are still in this group's font and
        // destination.
        flush();
        skip_ = 0;
        star_ = false;
        if (overflow_ > 0) {
            // If the second group past the limit began a destination, overflowSkip_ is 2. Inner
            // groups raise overflow_ to 3 and back, and skipping ends when the brace at count 2
            // closes.
            if (overflowSkip_ == overflow_) overflowSkip_ = 0;
            --overflow_;
            return;
        }
        // The outermost state stays on the stack because finishDocument reads it. done_ then stops
        // the loop, so bytes after the last brace are ignored.
        if (stack_.size() == 1) {
            finishDocument();
            done_ = true;
            return;
        }
        const State closing = top();
        stack_.pop_back();
        State& p = top();
        // Takes an entry whose name had no ";" before the brace. After a ";" the entry is already
        // closed and this does nothing. An inner starred group, such as one with an alternative
        // name, is at Skip by now and leaves the entry open.
        if (closing.dest == Dest::FontTable) commitFont();
        switch (closing.role) {
            case Role::Pn:
                // The numbering applies to the paragraph around the \pn group, whose own state has
                // just been popped.
                p.para.pn = closing.collect;
                break;
            case Role::ListLevel:
                // Nine levels are kept, matching the 0 to 8 that \ilvl is clamped to.
                if (listLevels_.size() < 9) listLevels_.push_back(closing.nfc);
                break;
            case Role::List:
                // Levels are published when their own groups close, so the vector is complete
                // here, and the id may come before or after them. Clearing it keeps one list's
                // levels out of the next.
                if (lists_.size() < Limits::maxLists) lists_[listId_] = listLevels_;
                listLevels_.clear();
                break;
            case Role::ListOverride:
                // The first override for an ls number wins, whereas a list id seen again replaces
                // the earlier levels.
                if (overrides_.size() < Limits::maxLists) overrides_.emplace(overrideLs_, overrideListId_);
                break;
            case Role::Field:
                endField();
                break;
            case Role::None:
            case Role::Upr:
                break;
        }
    }

    // A run of plain text bytes.
    void textBytes() {
        size_t end = pos_;
        while (end < in_.size()) {
            const char c = in_[end];
            if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
            ++end;
        }
        // A \* counts just for the control word that comes directly after it, so text in between
        // cancels it.
        star_ = false;
        std::string_view bytes = in_.substr(pos_, end - pos_);
        pos_ = end;
        if (overflowSkip_) return;
        if (skip_ > 0) {
            const size_t n = std::min<size_t>(skip_, bytes.size());
            skip_ -= int(n);
            bytes.remove_prefix(n);
        }
        const Dest d = top().dest;
        // Table text goes byte by byte because a ";" in it ends an entry.
        if (d == Dest::ColorTable || d == Dest::FontTable) {
            for (char c : bytes) tableByte(c);
            return;
        }
        if (takesText(d) || d == Dest::FieldInst) pending_.append(bytes);
    }

    bool takesText(Dest d) const { return (d == Dest::Text || d == Dest::Display) && !stack_.back().chr.hidden; }

    void tableByte(char c) {
        State& s = top();
        if (s.dest == Dest::ColorTable) {
            if (c == ';') {
                // An entry without a colour word is the automatic colour:
                // "\colortbl;\red255\green0\blue0;" gives -1 and then 0xFF0000, so \cf1 is red.
                if (colors_.size() < Limits::maxColors) colors_.push_back(colorSet_ ? colorValue_ : -1);
                colorSet_ = false;
                colorValue_ = 0;
            }
            return;
        }
        if (c == ';') {
            // The name's bytes have to be decoded before commitFont takes the name.
            flush();
            commitFont();
            return;
        }
        pending_ += c;
    }

    void control() {
        // A backslash at the very end of the input stands for nothing.
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (isLetter(c)) {
            const size_t start = pos_;
            while (pos_ < in_.size() && isLetter(in_[pos_])) ++pos_;
            const std::string_view name = in_.substr(start, pos_ - start);
            bool hasParam = false;
            bool negative = false;
            int64_t value = 0;
            // The minus is a sign just when a digit follows it; otherwise it stays in the input as
            // text.
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                hasParam = true;
                // Capped after each digit, so a number of whatever length cannot overflow 64 bits.
                // It is then clamped to 32 bits below.
                value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), int64_t(1) << 40);
                ++pos_;
            }
            // One space after the word is its delimiter and is swallowed; a second one is text.
            if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
            const int32_t param = clampTo(negative ? -value : value, INT32_MIN, INT32_MAX);
            KwInfo info{Kw::Unknown};
            if (name.size() <= 32) {
                const auto& table = keywords();
                auto it = table.find(name);
                if (it != table.end()) info = it->second;
            }
            word(info, hasParam, param);
            return;
        }
        ++pos_;
        if (c == '\'') {
            // Takes up to two hex digits, so \'e9 is the byte 0xE9. With no digit at all, nothing
            // is added.
            int value = 0, digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                value = value * 16 + hexValue(in_[pos_]);
                ++pos_;
                ++digits;
            }
            star_ = false;
            if (digits == 0 || overflowSkip_) return;
            // An escaped byte counts as one fallback character, however many input bytes it was
            // written with.
            if (skip_ > 0) {
                --skip_;
                return;
            }
            const Dest d = top().dest;
            // Added as a raw byte next to plain text, so that a double-byte character written as
            // two escapes is decoded as one.
            if (d == Dest::FontTable || d == Dest::FieldInst || takesText(d)) pending_ += char(value);
            return;
        }
        // Remembered for the next control word. It comes before the skip count, so a \* uses up no
        // fallback character.
        if (c == '*') {
            star_ = true;
            return;
        }
        star_ = false;
        if (overflowSkip_) return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}': {
                // Goes in as a byte, not through emit, which would decode the waiting bytes first:
                // backslash and braces can be the second byte of a character in Shift-JIS.
                const Dest d = top().dest;
                if (d == Dest::FontTable || d == Dest::FieldInst || takesText(d)) pending_ += c;
                break;
            }
            // These three name Unicode characters directly: no-break space, soft hyphen and
            // non-breaking hyphen. They go through emit and not through a code page.
            case '~': emit(0x00A0); break;
            case '-': emit(0x00AD); break;
            case '_': emit(0x2011); break;
            // A backslash before a raw line break acts as \par. In a CR LF pair the LF is then
            // read past by step, so one paragraph ends, not two.
            case '\r':
            case '\n':
                if (top().dest == Dest::Text) endParagraph();
                break;
            default:
                break;
        }
    }

    void word(const KwInfo& info, bool hasParam, int32_t param) {
        const Kw kw = info.kw;
        const bool starred = star_;
        star_ = false;
        // Handled before the skip tests, because the data may contain braces or backslashes that
        // would upset the group count, even in a skipped group.
        if (kw == Kw::Bin) {
            // The data is raw bytes, whatever they look like; it is not text we model.
            const size_t n = hasParam && param > 0 ? size_t(param) : 0;
            // A count larger than the rest of the input moves to its end and no further.
            pos_ += std::min(n, in_.size() - pos_);
            if (skip_ > 0) --skip_;
            return;
        }
        if (overflowSkip_) return;
        // A whole control word, with its number, counts as one fallback character.
        if (skip_ > 0) {
            --skip_;
            return;
        }
        // The word may change the font, the destination or the code page, so the bytes before it
        // are decoded first.
        flush();
        State& s = top();
        if (s.dest == Dest::Skip) {
            // An \upr's Unicode part is the text its ANSI part stands for.
            if (kw == Kw::Ud && !overflow_ && parent() && parent()->role == Role::Upr) s.dest = parent()->resume;
            return;
        }
        if (overflow_) {
            // Groups past the depth limit share the deepest state, so a destination
            // there is read past up to the end of the group it begins.
            if (beginsDestination(kw, starred)) {
                overflowSkip_ = overflow_;
                return;
            }
            if (kw == Kw::Upr || kw == Kw::Field) return;
        }
        if (destination(kw, starred, param)) return;
        switch (s.dest) {
            case Dest::Text:
            case Dest::Display:
            case Dest::FieldInst:
                textWord(info, hasParam, param);
                break;
            case Dest::FontTable:
                fontWord(kw, hasParam, param);
                break;
            case Dest::ColorTable:
                if (kw == Kw::Red || kw == Kw::Green || kw == Kw::Blue) {
                    const int shift = kw == Kw::Red ? 16 : kw == Kw::Green ? 8 : 0;
                    const int32_t v = clampTo(param, 0, 255);
                    // Clears the component's byte before setting it: \red255 gives 0xFF0000, and
                    // \green128 after it gives 0xFF8000.
                    colorValue_ = (colorValue_ & ~(0xFF << shift)) | (v << shift);
                    colorSet_ = true;
                }
                break;
            case Dest::ListTable:
                // The role marks this group, so that closeGroup stores the list. The id and levels
                // collect in members meanwhile, because the level groups are popped before the
                // list closes.
                if (kw == Kw::List) {
                    s.role = Role::List;
                    listLevels_.clear();
                    listId_ = 0;
                } else if (kw == Kw::ListLevel) {
                    s.role = Role::ListLevel;
                    s.nfc = 0;
                } else if (kw == Kw::LevelNfc) {
                    s.nfc = param;
                } else if (kw == Kw::ListId) {
                    listId_ = param;
                }
                break;
            case Dest::ListOverrideTable:
                // Works like a list: both numbers wait in members until the group closes and the
                // pair is stored.
                if (kw == Kw::ListOverride) {
                    s.role = Role::ListOverride;
                    overrideListId_ = 0;
                    overrideLs_ = 0;
                } else if (kw == Kw::ListId) {
                    overrideListId_ = param;
                } else if (kw == Kw::Ls) {
                    overrideLs_ = param;
                }
                break;
            case Dest::Pn:
                // The last of these words in the group decides. With none of them, the Bullet set
                // in destination stays.
                if (kw == Kw::PnLvlBlt) s.collect = ListKind::Bullet;
                else if (kw == Kw::PnLvlBody || kw == Kw::PnLvl) s.collect = ListKind::Numbered;
                else if (kw == Kw::PnLvlCont) s.collect = ListKind::None;
                break;
            case Dest::Skip:
                break;
        }
    }

    // Destination words change where the group's text goes. Returns whether kw was one.
    bool destination(Kw kw, bool starred, int32_t param) {
        State& s = top();
        // The tables are read just from document text; inside a label or another destination they
        // are skipped.
        const bool inText = s.dest == Dest::Text;
        switch (kw) {
            case Kw::FontTbl:
                s.dest = inText ? Dest::FontTable : Dest::Skip;
                // Starts an entry for font 0 at once, so a name that comes before the first \f is
                // still taken.
                font_ = FontDef{};
                fontNumber_ = 0;
                fontCharset_ = -1;
                fontCpg_ = 0;
                fontOpen_ = true;
                return true;
            case Kw::ColorTbl:
                s.dest = inText ? Dest::ColorTable : Dest::Skip;
                colorSet_ = false;
                colorValue_ = 0;
                return true;
            case Kw::ListTable:
                s.dest = inText ? Dest::ListTable : Dest::Skip;
                return true;
            case Kw::ListOverrideTable:
                s.dest = inText ? Dest::ListOverrideTable : Dest::Skip;
                return true;
            case Kw::PnText:
            case Kw::ListText:
                s.dest = inText ? Dest::Display : Dest::Skip;
                return true;
            case Kw::Pn:
                // Allowed inside a label too. Bullet is the starting value until a level word says
                // otherwise.
                if (s.dest == Dest::Text || s.dest == Dest::Display) {
                    s.dest = Dest::Pn;
                    s.role = Role::Pn;
                    s.collect = ListKind::Bullet;
                } else {
                    s.dest = Dest::Skip;
                }
                return true;
            // The destination stays as inherited, and a star before these words has no effect, so
            // the text of the group is kept.
            case Kw::FldRslt:
            case Kw::NestTableProps:  // a nested row's properties, around text of the document
                return true;
            case Kw::FldInst:
                // The instruction is written to fields_.back(), so \fldinst counts just directly
                // inside a group that opened a field. Groups nested in the instruction inherit the
                // destination.
                s.dest = (inText || s.dest == Dest::Display) && parent() && parent()->role == Role::Field
                             ? Dest::FieldInst
                             : Dest::Skip;
                return true;
            case Kw::Upr:
                s.role = Role::Upr;
                s.resume = s.dest;
                s.dest = Dest::Skip;
                return true;
            case Kw::QmCharOffset:
                // Our own exact offset in twips, after the \up or \dn that others read.
                if (State* p = parent(); p && starred)
                    p->chr.offset = clampTo(param, -Limits::maxOffsetTwips, Limits::maxOffsetTwips);
                s.dest = Dest::Skip;
                return true;
            case Kw::SkipDest:
            case Kw::Ud:
                s.dest = Dest::Skip;
                return true;
            default:
                // Covers words that are unknown as well as known ones that are no destination: a
                // star in front of them makes the rest of the group skipped.
                if (starred) {
                    s.dest = Dest::Skip;
                    return true;
                }
                return false;
        }
    }

    // Answers without touching the state, which is shared past the depth limit. Its list has to
    // follow destination(): a new destination word belongs in both.
    static bool beginsDestination(Kw kw, bool starred) {
        switch (kw) {
            case Kw::FontTbl: case Kw::ColorTbl: case Kw::ListTable: case Kw::ListOverrideTable: case Kw::PnText:
            case Kw::ListText: case Kw::Pn: case Kw::QmCharOffset: case Kw::SkipDest: case Kw::Ud: case Kw::FldInst:
                return true;
            case Kw::FldRslt: case Kw::NestTableProps: case Kw::Upr:
                return false;
            default:
                return starred;
        }
    }

    void textWord(const KwInfo& info, bool hasParam, int32_t param) {
        State& s = top();
        CharState& c = s.chr;
        ParaState& p = s.para;
        // \b and \b1 switch bold on, \b0 switches it off; the other toggles work alike.
        const bool on = !hasParam || param != 0;
        switch (info.kw) {
            case Kw::Ansi: ansiCpg_ = 1252; break;
            case Kw::Mac: ansiCpg_ = 10000; break;
            case Kw::Pc: ansiCpg_ = 437; break;
            case Kw::Pca: ansiCpg_ = 850; break;
            case Kw::AnsiCpg:
                // A code page the decoders do not know leaves the current one in force.
                if (Decoders::known(param)) ansiCpg_ = param;
                break;
            case Kw::Deff: deff_ = param; break;
            case Kw::Uc: s.uc = uint8_t(std::clamp<int32_t>(param, 0, Limits::maxUc)); break;
            case Kw::U: {
                if (!hasParam) break;
                int64_t v = param;
                if (v < 0) v += 65536;
                if (v >= 0 && v <= 0xFFFF) {
                    emit(char16_t(v));
                } else if (v > 0xFFFF && v <= 0x10FFFF) {
                    emit(char16_t(0xD800 + ((v - 0x10000) >> 10)));
                    emit(char16_t(0xDC00 + ((v - 0x10000) & 0x3FF)));
                }
                skip_ = s.uc;
                break;
            }
            case Kw::Plain: c = CharState{}; break;
            case Kw::F: c.font = param; break;
            case Kw::Fs:
                // \fs alone means 12 points, while a size of zero or less is ignored and the
                // previous one stays.
                if (!hasParam) c.halfPoints = 24;
                else if (param > 0) c.halfPoints = std::min(param, Limits::maxHalfPoints);
                break;
            case Kw::B: c.bold = on; break;
            case Kw::I: c.italic = on; break;
            case Kw::Ul:
            case Kw::UlOn: c.underline = on; break;
            case Kw::UlNone: c.underline = false; break;
            case Kw::Strike: c.strike = on; break;
            case Kw::V: c.hidden = on; break;
            case Kw::Cf: c.color = param; break;
            case Kw::Up:
                c.offset = clampTo(int64_t(hasParam ? param : 6) * 10, -Limits::maxOffsetTwips, Limits::maxOffsetTwips);
                break;
            case Kw::Dn:
                c.offset = clampTo(-int64_t(hasParam ? param : 6) * 10, -Limits::maxOffsetTwips, Limits::maxOffsetTwips);
                break;
            // Superscript and subscript just move the text; its size stays as set by \fs.
            case Kw::Super: c.offset = 55; break;
            case Kw::Sub: c.offset = -55; break;
            case Kw::NoSuperSub: c.offset = 0; break;
            case Kw::Pard: p = ParaState{}; break;
            case Kw::Li: p.format.left = param; break;
            case Kw::Ri: p.format.right = param; break;
            case Kw::Fi: p.format.first = param; break;
            case Kw::Ql: p.format.align = Align::Left; break;
            case Kw::Qr: p.format.align = Align::Right; break;
            case Kw::Qc: p.format.align = Align::Center; break;
            case Kw::Qj: p.format.align = Align::Justify; break;
            case Kw::Ls: p.ls = param; break;
            // Clamped because listKind uses it as an index into the list's levels.
            case Kw::Ilvl: p.ilvl = std::clamp<int32_t>(param, 0, 8); break;
            case Kw::Par:
                // A paragraph end inside a label or an instruction does not break the document's
                // paragraph.
                if (s.dest == Dest::Text) endParagraph();
                break;
            // A table row becomes one paragraph with a tab between its cells. \cell ends a cell,
            // so it writes the tab after it and leaves the last one for \row to drop.
            case Kw::Cell:
                if (s.dest != Dest::Text) break;
                if (afterNestedTable()) {
                    // The cell that held a nested table ends with it.
                    display_.clear();
                    nestedEnd_ = SIZE_MAX;
                    rowAfterNested_ = true;
                    break;
                }
                flush();
                // Has to come before the tab and before cellStart_ moves, so that the number lands
                // in front of this cell's text.
                placeLabel(listKind(s.para));
                emit(u'\t');
                cellTabAt_ = cellStart_ = doc_.text.size();
                break;
            case Kw::Row:
                if (s.dest != Dest::Text) break;
                // Cells a and b have left "a\tb\t", and this makes it "a\tb". The position test
                // tells the cell's own tab from one in the text, since nothing may have followed
                // it.
                if (cellTabAt_ == doc_.text.size()) builder_.dropLast(u'\t');
                // A row that held just a nested table has put its text into paragraphs already, so
                // no empty one is added for the row itself.
                if (builder_.paragraphEmpty() && (afterNestedTable() || rowAfterNested_)) display_.clear();
                else endParagraph();
                nestedEnd_ = SIZE_MAX;
                rowAfterNested_ = false;
                break;
            // A nested table's cells are paragraphs of their own.
            case Kw::NestCell:
                if (s.dest != Dest::Text) break;
                endParagraph();
                // Together with an empty current paragraph, an equal count later means that
                // nothing has come since this cell.
                nestedEnd_ = builder_.paragraphCount();
                break;
            case Kw::NestRow:
                if (s.dest != Dest::Text) break;
                // The last \nestcell has usually ended the paragraph; this closes text that had no
                // \nestcell after it.
                if (!builder_.paragraphEmpty()) endParagraph();
                nestedEnd_ = builder_.paragraphCount();
                break;
            case Kw::Itap:
                // A nested table begins: what the outer row holds so far stays a paragraph
                // (text after a nested cell is the next nested cell's).
                if (s.dest == Dest::Text && param >= 2 && !builder_.paragraphEmpty() &&
                    nestedEnd_ != builder_.paragraphCount()) {
                    if (cellTabAt_ == doc_.text.size()) builder_.dropLast(u'\t');
                    // The label is held back: what display_ contains stays for the paragraph that
                    // follows. The bullet flag is still worked out for this one.
                    endParagraph(false);
                }
                break;
            case Kw::Field:
                // A field inside an instruction is not opened, so its text joins the outer
                // instruction.
                if (s.dest == Dest::FieldInst) break;
                // One entry per group: closeGroup removes one for the role, so a repeated \field
                // restarts the entry without adding another.
                if (s.role != Role::Field) {
                    s.role = Role::Field;
                    fields_.emplace_back();
                }
                // word() has already flushed, so the text size counts what came before the field.
                fields_.back() = Field{doc_.text.size(), builder_.paragraphCount(), {}};
                break;
            case Kw::Char: emit(info.ch); break;
            default: break;
        }
    }

    void fontWord(Kw kw, bool hasParam, int32_t param) {
        switch (kw) {
            case Kw::F:
                // A new \f also ends the entry before it when its ";" is absent. That name was
                // flushed in word().
                commitFont();
                fontOpen_ = true;
                fontNumber_ = param;
                fontCharset_ = -1;
                fontCpg_ = 0;
                break;
            case Kw::FCharset: fontCharset_ = param; break;
            case Kw::Cpg: fontCpg_ = param; break;
            case Kw::U:
                if (hasParam) {
                    const int64_t v = param < 0 ? int64_t(param) + 65536 : param;
                    // A Unicode character in the name is added directly, with negative codes
                    // wrapped as in textWord, and its fallback is skipped.
                    if (v >= 0 && v <= 0xFFFF && font_.name.size() < Limits::maxFontName) font_.name += char16_t(v);
                    skip_ = top().uc;
                }
                break;
            case Kw::Uc: top().uc = uint8_t(std::clamp<int32_t>(param, 0, Limits::maxUc)); break;
            default: break;
        }
    }

    int fontCodePage() const {
        // A known \cpg outranks the character set. A result of 0 makes the callers use the
        // document's code page.
        if (Decoders::known(fontCpg_)) return fontCpg_;
        return codePageOfCharset(fontCharset_);
    }

    void commitFont() {
        // The name is taken out even when no entry is open, so stray text is not carried into the
        // next font's name.
        std::u16string name = std::move(font_.name);
        font_.name.clear();
        if (!fontOpen_) return;  // text between entries names nothing
        fontOpen_ = false;
        trimFaceName(name);
        // A font left out here keeps its number undefined, and text that uses it gets no font.
        if (name.empty() || fonts_.size() >= Limits::maxFonts) return;
        FontDef def;
        def.name = std::move(name);
        def.codePage = fontCodePage();
        def.symbol = fontCharset_ == 2 || isSymbolFace(def.name);
        // The first definition of a number wins. The version changes just when a font was really
        // added, which makes currentFormat work its format out again.
        if (fonts_.try_emplace(fontNumber_, std::move(def)).second) ++fontVersion_;
    }

    // Decodes the bytes gathered so far into the current destination.
    void flush() {
        if (pending_.empty()) return;
        State& s = top();
        decoded_.clear();
        if (s.dest == Dest::FontTable) {
            decoders_.decode(fontCodePage() ? fontCodePage() : ansiCpg_, pending_, decoded_);
            pending_.clear();
            // The inner min keeps the subtraction from wrapping below zero; a name that is too
            // long is cut.
            const size_t room = Limits::maxFontName - std::min(Limits::maxFontName, font_.name.size());
            font_.name.append(decoded_.substr(0, room));
            return;
        }
        if (s.dest == Dest::FieldInst) {
            decoders_.decode(codePageOf(s.chr), pending_, decoded_);
            pending_.clear();
            addToInstruction(decoded_);
            return;
        }
        if (!takesText(s.dest)) {
            pending_.clear();
            return;
        }
        // Must come before decode: currentFormat also sets codePage_ for this font.
        const uint32_t f = currentFormat();
        decoders_.decode(codePage_, pending_, decoded_);
        pending_.clear();
        put(decoded_, f);
    }

    void emit(char16_t ch) {
        // Keeps the order of the text: bytes read earlier have to reach the document before this
        // character.
        flush();
        State& s = top();
        if (s.dest == Dest::FieldInst) addToInstruction(std::u16string_view(&ch, 1));
        if (!takesText(s.dest)) return;
        put(std::u16string_view(&ch, 1), currentFormat());
    }

    // Text for the current destination: the document or a list label.
    void put(std::u16string_view text, uint32_t format) {
        if (top().dest == Dest::Text) {
            builder_.append(text, format);
            return;
        }
        // Kept with the label because the interned format does not tell whether its font is a
        // symbol font. Neighbouring pieces that agree on both are joined.
        const bool symbol = currentSymbol();
        if (!display_.empty() && display_.back().format == format && display_.back().symbol == symbol)
            display_.back().text.append(text);
        else
            display_.push_back({std::u16string(text), format, symbol});
    }

    void addToInstruction(std::u16string_view text) {
        // Needs an open field, which \fldinst ensures. At 510 characters, a piece of 5 adds its
        // first 2.
        std::u16string& inst = fields_.back().instruction;
        inst.append(text.substr(0, kMaxInstruction - std::min(kMaxInstruction, inst.size())));
    }

    const FontDef* fontOf(const CharState& c) const {
        // The default font is resolved here, at use. A number missing from the table gives null,
        // and callers then fall back to the document's settings.
        auto it = fonts_.find(c.font == kDefaultFont ? deff_ : c.font);
        return it == fonts_.end() ? nullptr : &it->second;
    }

    int codePageOf(const CharState& c) const {
        const FontDef* def = fontOf(c);
        return def && def->codePage ? def->codePage : ansiCpg_;
    }

    bool currentSymbol() const {
        const FontDef* def = fontOf(top().chr);
        return def && def->symbol;
    }

    // The interned format of the current character state; sets codePage_ too.
    uint32_t currentFormat() {
        const CharState& c = top().chr;
        // Spares the lookups while the text goes on in one format. codePage_ also stays right on a
        // hit, because the font table, \deff and the document's code page it comes from are part
        // of the test.
        if (haveFormat_ && c == formatOf_ && fontVersion_ == formatFontVersion_ && deff_ == formatDeff_ &&
            ansiCpg_ == formatAnsiCpg_)
            return format_;
        CharFormat f;
        codePage_ = ansiCpg_;
        if (auto it = fonts_.find(c.font == kDefaultFont ? deff_ : c.font); it != fonts_.end()) {
            FontDef& def = it->second;
            // The face gets its place in the document's fonts at its first use.
            if (def.face < 0) def.face = builder_.font(def.name);
            f.font = def.face;
            if (def.codePage) codePage_ = def.codePage;
        }
        f.halfPoints = c.halfPoints;
        // The automatic colour also stands in for an index outside the table.
        f.color = c.color >= 0 && size_t(c.color) < colors_.size() ? colors_[size_t(c.color)] : -1;
        f.offsetTwips = c.offset;
        f.bold = c.bold;
        f.italic = c.italic;
        f.underline = c.underline;
        f.strike = c.strike;
        format_ = builder_.format(f);
        formatOf_ = c;
        formatFontVersion_ = fontVersion_;
        formatDeff_ = deff_;
        formatAnsiCpg_ = ansiCpg_;
        haveFormat_ = true;
        return format_;
    }

    ListKind listKind(const ParaState& p) const {
        // Goes from \ls through the override to the list id and on to the level's number format. A
        // break in that chain leaves the decision to the label.
        if (p.ls > 0) {
            auto o = overrides_.find(p.ls);
            if (o == overrides_.end()) return labelKind();
            auto l = lists_.find(o->second);
            if (l == lists_.end() || l->second.empty()) return labelKind();
            // A level deeper than the list describes uses its last one: level 3 in a list with one
            // level reads index 0.
            const int32_t nfc = l->second[std::min<size_t>(size_t(p.ilvl), l->second.size() - 1)];
            if (nfc == 23) return ListKind::Bullet;
            if (nfc == 255) return ListKind::None;
            return ListKind::Numbered;
        }
        return p.pn;
    }

    // A list the tables do not describe is what its label shows: a number or letter
    // (outside a symbol font) makes it numbered.
    ListKind labelKind() const {
        // A \cell may have put the number into the text already and emptied display_, so the label
        // can no longer be asked.
        if (numberPlaced_) return ListKind::Numbered;
        for (const Label& l : display_) {
            if (l.symbol) continue;
            for (char16_t c : l.text)
                if (letterOrDigit(c)) return ListKind::Numbered;
        }
        return ListKind::Bullet;
    }

    // The control has no numbering: a number stays as the text it showed, in front of
    // its paragraph or table cell.
    void placeLabel(ListKind kind) {
        if (kind == ListKind::Numbered && !display_.empty()) {
            // The pieces go in last to first at one fixed position: for "1" and ".", inserting "."
            // and then "1" gives "1." in front of the text.
            for (auto it = display_.rbegin(); it != display_.rend(); ++it) builder_.insert(cellStart_, it->text, it->format);
            numberPlaced_ = true;
        }
        // Emptied for bullets as well, whose label is replaced by the paragraph's flag.
        display_.clear();
    }

    void endParagraph(bool withLabel = true) {
        flush();
        // Worked out before placeLabel, which empties the label that labelKind may need.
        const ListKind kind = listKind(top().para);
        if (withLabel) placeLabel(kind);
        ParaFormat f = top().para.format;
        f.bullet = kind == ListKind::Bullet;
        // The mark takes the format in force at the paragraph's end, which is what gives an empty
        // line its font.
        builder_.endParagraph(f, currentFormat());
        // The next paragraph starts as its own first cell, with no tab to drop and no number
        // placed.
        cellStart_ = doc_.text.size();
        cellTabAt_ = SIZE_MAX;
        numberPlaced_ = false;
        rowAfterNested_ = false;
    }

    // Nothing has come since a nested table's last cell or row.
    bool afterNestedTable() const { return builder_.paragraphEmpty() && nestedEnd_ == builder_.paragraphCount(); }

    // A SYMBOL field that brought no result of its own shows its character.
    void endField() {
        const Field field = std::move(fields_.back());
        fields_.pop_back();
        // The field's group is popped by now, so this is the destination and format around the
        // field. A longer text or another paragraph than at its start means it showed a result,
        // and nothing is added.
        const Dest d = top().dest;
        if (!takesText(d) || doc_.text.size() != field.textMark || builder_.paragraphCount() != field.paragraphMark)
            return;
        std::u16string face;
        const std::u16string ch = symbolOf(field.instruction, face);
        if (ch.empty()) return;
        uint32_t format = currentFormat();
        if (!face.empty()) {
            // Works on a copy, since other runs may share the interned format; just the font is
            // changed.
            CharFormat f = doc_.formats[format];
            f.font = builder_.font(face);
            format = builder_.format(f);
        }
        put(ch, format);
    }

    // The character of a SYMBOL instruction ("SYMBOL 74 \f "Wingdings""), and the face
    // it names; empty for any other instruction.
    std::u16string symbolOf(std::u16string_view inst, std::u16string& face) {
        // Splits at blanks, with quoted words kept whole, so the example gives four words, the
        // last being Wingdings without quotes.
        std::vector<std::u16string> words;
        for (size_t i = 0; i < inst.size();) {
            if (inst[i] == u' ' || inst[i] == u'\t') {
                ++i;
                continue;
            }
            std::u16string w;
            if (inst[i] == u'"') {
                // A quote that is not closed runs to the end of the instruction.
                const size_t end = std::min(inst.find(u'"', i + 1), inst.size());
                w = inst.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                while (i < inst.size() && inst[i] != u' ' && inst[i] != u'\t') w += inst[i++];
            }
            words.push_back(std::move(w));
        }
        auto lower = [](std::u16string w) {
            for (char16_t& c : w)
                if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            return w;
        };
        if (words.size() < 2 || lower(words[0]) != u"symbol") return {};
        const std::u16string& number = words[1];
        // "0x4A" and "74" both give 74. A prefix with no digits after it is not hex and fails at
        // the "x".
        const bool hex = number.size() > 2 && number[0] == u'0' && (number[1] == u'x' || number[1] == u'X');
        int64_t code = 0;
        for (size_t i = hex ? 2 : 0; i < number.size(); ++i) {
            const int v = number[i] < 0x80 ? hexValue(char(number[i])) : -1;
            if (v < 0 || (!hex && v > 9)) return {};
            code = code * (hex ? 16 : 10) + v;
            // Tested after each digit, so a long number is rejected before it can overflow.
            if (code > 0x10FFFF) return {};
        }
        bool unicode = false, shiftJis = false;
        for (size_t i = 2; i < words.size(); ++i) {
            const std::u16string w = lower(words[i]);
            if (w == u"\\u") unicode = true;
            else if (w == u"\\j") shiftJis = true;
            else if (w == u"\\f" && i + 1 < words.size()) face = words[++i].substr(0, Limits::maxFontName);
        }
        trimFaceName(face);
        std::u16string out;
        auto codePoint = [&](int64_t c) {
            if (c <= 0xFFFF) {
                out += char16_t(c);
            } else {
                out += char16_t(0xD800 + ((c - 0x10000) >> 10));
                out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        };
        // The face named, by its table entry when it has one, else the current font.
        const FontDef* def = nullptr;
        if (face.empty()) {
            def = fontOf(top().chr);
        } else {
            for (const auto& [number, f] : fonts_)
                if (f.name == face) def = &f;
        }
        // A face that is not in the font table is judged by its name alone.
        const bool symbol = def ? def->symbol : isSymbolFace(face);
        const int codePage = shiftJis ? 932 : def && def->codePage ? def->codePage : ansiCpg_;
        // Symbol codes go in unchanged. A number above 255 cannot be a byte of a single-byte code
        // page, so it is taken as a code point too.
        if (unicode || symbol || (code > 0xFF && !doubleByte(codePage))) {
            codePoint(code);
        } else if (code <= 0xFFFF) {
            std::string bytes;
            // A double-byte code goes high byte first: 33440 is 0x82A0, so in code page 932 the
            // bytes 0x82 and 0xA0 are decoded as one character.
            if (code > 0xFF) bytes += char(code >> 8);
            bytes += char(code & 0xFF);
            decoders_.decode(codePage, bytes, out);
        }
        return out;
    }

    void finishDocument() {
        // Needs a state on the stack, both here and in endParagraph, so the callers run it before
        // the outermost group is popped.
        flush();
        // The last \par ends the last paragraph; it opens no empty one after it.
        if (builder_.paragraphCount() == 0 || !builder_.paragraphEmpty()) endParagraph();
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool done_ = false;
    Document doc_;
    // Declared after doc_, because members are initialised in this order and the Builder's
    // constructor reads the document.
    Builder builder_;
    Decoders decoders_;
    std::vector<State> stack_;
    size_t overflow_ = 0;      // groups open past the depth limit
    size_t overflowSkip_ = 0;  // the one of them that began a destination, or 0
    bool star_ = false;
    int skip_ = 0;

    // Raw bytes not yet decoded. They belong to the state on top of the stack, so flush has to run
    // before that changes.
    std::string pending_;
    std::u16string decoded_;
    struct Label {
        std::u16string text;
        uint32_t format;
        bool symbol;  // in a symbol font
    };
    // The label read so far, held until its paragraph or cell ends and its kind is known.
    std::vector<Label> display_;
    // The text size just after the last \cell tab, or SIZE_MAX for none; equal to the current size
    // while nothing has followed the tab.
    size_t cellTabAt_ = SIZE_MAX;
    size_t cellStart_ = 0;  // where the current cell's text begins
    size_t nestedEnd_ = SIZE_MAX;  // the paragraph count when a nested table's cell or row last ended
    bool rowAfterNested_ = false;  // the row's text so far was a nested table
    std::vector<Field> fields_;
    bool numberPlaced_ = false;  // a list number went into the paragraph being built

    int ansiCpg_ = 1252;
    int32_t deff_ = 0;
    std::unordered_map<int32_t, FontDef> fonts_;
    uint64_t fontVersion_ = 0;
    FontDef font_;
    // True from the start of a table entry until commitFont closes it, so that an entry is taken
    // once.
    bool fontOpen_ = false;
    int32_t fontNumber_ = 0, fontCharset_ = 0, fontCpg_ = 0;

    std::vector<int32_t> colors_;
    // Tells an entry with all components 0, which is black, from one without colour words, which
    // is automatic.
    bool colorSet_ = false;
    int32_t colorValue_ = 0;

    std::unordered_map<int32_t, std::vector<int32_t>> lists_;
    std::vector<int32_t> listLevels_;
    int32_t listId_ = 0;
    std::unordered_map<int32_t, int32_t> overrides_;
    int32_t overrideListId_ = 0, overrideLs_ = 0;

    bool haveFormat_ = false;
    CharState formatOf_;
    uint64_t formatFontVersion_ = 0;
    int32_t formatDeff_ = 0;
    int formatAnsiCpg_ = 0;
    uint32_t format_ = 0;
    // Valid for the current text just after currentFormat has run.
    int codePage_ = 1252;
};

}  // namespace

// A fresh Reader per call, so no state carries over. The result owns its text and does not refer
// to the input.
Document parse(std::string_view rtf) { return Reader(rtf).run(); }

}  // namespace rtf
