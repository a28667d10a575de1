/*
 * Reads query rows straight from a SQLite statement: next() steps it and the getters then read the
 * current row, so call them only after next() returned true.
 */
#include "framework/platform/storage/Cursor.h"

#include <sqlite3.h>

namespace zorvan {

Cursor::~Cursor() {
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool Cursor::next() {
    // An error from sqlite3_step ends the rows just as SQLITE_DONE does; the caller sees false for
    // both.
    return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW;
}

int Cursor::getCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

int Cursor::getInt(int column) const {
    return m_stmt ? sqlite3_column_int(m_stmt, column) : 0;
}

std::string Cursor::getString(int column) const {
    if (!m_stmt)
        return {};
    const unsigned char* text = sqlite3_column_text(m_stmt, column);
    if (!text)
        return {};
    // The byte count keeps embedded zero bytes that the text pointer alone would cut off.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)));
}

bool Cursor::isNullText(int column) const {
    return !m_stmt || sqlite3_column_text(m_stmt, column) == nullptr;
}

const unsigned char* Cursor::getBlob(int column, int& size) const {
    if (!m_stmt)
        return nullptr;
    // Fetched before the count, since this call may convert the value and so change its size. A
    // zero-length blob gives null and size 0.
    const void* bytes = sqlite3_column_blob(m_stmt, column);
    size = sqlite3_column_bytes(m_stmt, column);
    return static_cast<const unsigned char*>(bytes);
}

}  // namespace zorvan
