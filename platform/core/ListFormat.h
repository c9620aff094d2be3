#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace notivar {

// One column of a list format string, e.g. "48R(2)|M~Number~C(0)@n_10@":
//   48        width in dialog units
//   R(2)      data alignment L, R or C (D counts as R) with an indent in
//             dialog units; no letter means left, no "(n)" means indent 0
//   |         divider line on the column's right
//   M         the user may resize the column
//   ~Number~  header text, followed by its own alignment and indent
//             (no letter means left, as the data default)
//   @n_10@    display picture of the column's values
struct ListColumn {
    enum class Align { Left, Right, Center };

    int width = 0;
    Align align = Align::Left;
    int indent = 0;
    bool divider = false;
    bool resizable = false;
    QString header;
    Align headerAlign = Align::Left;
    int headerIndent = 0;
    QString picture; // with its "@", e.g. "@n_10"; empty when none given
};

class ListFormat {
public:
    // Parses a whole format string. On a malformed string returns nullopt and
    // puts the reason (with the character position) in *error.
    static std::optional<ListFormat> parse(const QString& format, QString* error = nullptr);

    const QList<ListColumn>& columns() const { return m_columns; }
    int count() const { return m_columns.size(); }
    const ListColumn& column(int i) const { return m_columns.at(i); }
    int totalWidth() const;

private:
    QList<ListColumn> m_columns;
};

} // namespace notivar
