#pragma once
#include <QString>
#include <ostream>

// gtest shows a QString as its text rather than as a dump of its characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
