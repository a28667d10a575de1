#pragma once

#include <string>

struct sqlite3_stmt;

namespace zorvan {

/// The rows of one query. Owns its statement (null when preparing failed, which reads as an empty result)
/// and finalizes it on destruction. Handed out in a std::unique_ptr and never copied.
class Cursor {
public:
    explicit Cursor(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    /// Steps to the next row; true exactly when a row came.
    bool next();
    /// Number of result columns of the statement (not rows).
    [[nodiscard]] int getCount() const;
    /// Column indices are 0-based.
    [[nodiscard]] int getInt(int column) const;
    /// A copy of the column's text; "" for a NULL column.
    [[nodiscard]] std::string getString(int column) const;
    [[nodiscard]] bool isNullText(int column) const;
    /// The column's bytes, valid until the next step or the cursor's end; `size` is untouched without a statement.
    const unsigned char* getBlob(int column, int& size) const;

private:
    sqlite3_stmt* m_stmt = nullptr;  // owned
};

}  // namespace zorvan
