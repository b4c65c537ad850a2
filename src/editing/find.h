#pragma once
#include <QString>

// The find state, one for all documents and for the whole run.
namespace FindState {

// The search text, as last typed into the Find dialog's box.
inline QString findText;
// Letters must match in case (the dialog's "&Match Case" box).
inline bool matchCase = false;
// 1-based position of Find Next's last hit; 0 = the next search starts at the top.
inline qsizetype findPos = 0;

// The 1-based position of the first occurrence of what in text that starts at or
// after the 1-based position start, or 0 when there is none. Without matchCase,
// letters match by Unicode case folding. An empty what is never found.
qsizetype FindFrom(const QString& text, const QString& what, qsizetype start, bool matchCase);

}  // namespace FindState
