// The CSV columns question: a line for each column of the file with its name, the
// cells of the first rows and the role it is taken as; letters give the cursor's
// column a role, Space steps it through the roles no other column holds, and F4 or
// Enter takes a complete answer.
#include "import_questions.h"

#include "console/console.h"
#include "console/keys.h"
#include "import_column_roles.h"
#include "import_questions_draw.h"
#include "import_questions_layout.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr char TITLE_COLUMNS[] = "IMPORT - CSV COLUMNS";
constexpr char KEY_BAR_COLUMNS[] =
    "  UP/DOWN\x1bpCOLUMN\x1bq  SPACE\x1bpNEXT\x1bq  DEL\x1bpCLEAR\x1bq  F4\x1bpTAKE\x1bq  ESC\x1bpDROP\x1bq";
constexpr char LEGEND_COLUMNS[] = "D DATE   A AMOUNT   B DEBIT   C CREDIT   T DESCRIPTION   N CHECK NUMBER";
constexpr char POSITION_FORMAT[] = "COLUMN %d OF %d";
constexpr char NO_COLUMNS[] = "THE FILE HAS NO COLUMNS";

constexpr char MSG_NEED_DATE_AND_AMOUNT[] = "A DATE AND AN AMOUNT (OR DEBIT AND CREDIT) COLUMN ARE NEEDED";
constexpr char MSG_NEED_DATE[] = "A DATE COLUMN IS NEEDED";
constexpr char MSG_NEED_AMOUNT[] = "AN AMOUNT COLUMN (OR DEBIT AND CREDIT) IS NEEDED";

constexpr char TITLE_NUMBER[] = "  #";
constexpr char TITLE_NAME[] = "NAME";
constexpr char TITLE_SAMPLE_FORMAT[] = "LINE %s";
constexpr char TITLE_ROLE[] = "TAKEN AS";
constexpr char NUMBER_FORMAT[] = "%3d";
constexpr char UNNAMED_COLUMN_FORMAT[] = "COLUMN %d";

// The text a cell of the box holds: its width less the blanks either side.
constexpr size_t NAME_WIDTH = COLUMN_BOX_WIDTHS[1] - 2;
constexpr size_t SAMPLE_WIDTH = COLUMN_BOX_WIDTHS[2] - 2;

struct RoleKey {
    char letter;
    ColumnRole role;
};
constexpr RoleKey ROLE_KEYS[] = {
    {'D', ColumnRole::date},   {'A', ColumnRole::amount},      {'B', ColumnRole::debit},
    {'C', ColumnRole::credit}, {'T', ColumnRole::description}, {'N', ColumnRole::check},
};

const char* role_name(ColumnRole role) {
    switch (role) {
    case ColumnRole::none: break;
    case ColumnRole::date: return "DATE";
    case ColumnRole::amount: return "AMOUNT";
    case ColumnRole::debit: return "DEBIT";
    case ColumnRole::credit: return "CREDIT";
    case ColumnRole::description: return "DESCRIPTION";
    case ColumnRole::check: return "CHECK";
    }
    return "";
}

// The file's columns, their roles so far, and where the window and the cursor stand.
struct ColumnsView {
    const CsvTable* table = nullptr;
    std::vector<ColumnRole> roles;
    int top = 0;       // the index of the column on the window's first row
    int current = 0;   // the index of the cursor's column
};

int column_count(const ColumnsView& v) { return static_cast<int>(v.roles.size()); }
int row_of(const ColumnsView& v, int index) { return LIST_FIRST_ROW + index - v.top; }
size_t sample_count(const CsvTable& table) { return std::min<size_t>(table.rows.size(), COLUMN_SAMPLE_ROWS); }

std::string column_name(const CsvTable& table, int index) {
    const size_t at = static_cast<size_t>(index);
    if (table.header.empty()) return format_text(UNNAMED_COLUMN_FORMAT, {index + 1});
    return at < table.header.size() ? screen_text(table.header[at], NAME_WIDTH) : std::string();
}

std::string sample_cell(const CsvTable& table, size_t row, int index) {
    const CsvCells& cells = table.rows[row].cells;
    const size_t at = static_cast<size_t>(index);
    return at < cells.size() ? screen_text(cells[at], SAMPLE_WIDTH) : std::string();
}

std::array<std::string, std::size(COLUMN_BOX_WIDTHS)> box_titles(const CsvTable& table) {
    std::array<std::string, std::size(COLUMN_BOX_WIDTHS)> titles = {TITLE_NUMBER, TITLE_NAME};
    for (size_t i = 0; i < sample_count(table); ++i)
        titles[2 + i] = format_text(TITLE_SAMPLE_FORMAT, {std::to_string(table.rows[i].line)});
    titles.back() = TITLE_ROLE;
    return titles;
}

// The row of the window at index: the column's line, or the rules alone past the last.
void draw_column_line(const ColumnsView& v, int index) {
    std::array<std::string, std::size(COLUMN_BOX_WIDTHS)> texts;
    if (index < column_count(v)) {
        texts[0] = format_text(NUMBER_FORMAT, {index + 1});
        texts[1] = column_name(*v.table, index);
        for (size_t i = 0; i < sample_count(*v.table); ++i) texts[2 + i] = sample_cell(*v.table, i, index);
        texts.back() = role_name(v.roles[static_cast<size_t>(index)]);
    }
    put_box_line(row_of(v, index), COLUMN_BOX_WIDTHS, texts, index == v.current && index < column_count(v));
}

void draw_column_list(const ColumnsView& v) {
    for (int k = 0; k < COLUMN_LIST_ROWS; ++k) draw_column_line(v, v.top + k);
}

void draw_position(const ColumnsView& v) {
    scr_clear_line(COLUMN_POSITION_ROW);
    scr_goto(COLUMN_POSITION_ROW, COLUMN_POSITION_COL);
    if (column_count(v) == 0)
        scr_puts(NO_COLUMNS);
    else
        scr_puts(format_text(POSITION_FORMAT, {v.current + 1, column_count(v)}));
}

void draw_columns_screen(const LedrikState& s, const ColumnsView& v) {
    draw_question_title(TITLE_COLUMNS);
    draw_list_box_head(COLUMN_BOX_WIDTHS, box_titles(*v.table));
    draw_column_list(v);
    put_box_rule(COLUMN_BOX_BOTTOM_ROW, COLUMN_BOX_WIDTHS, BOX_BOTTOM_LEFT, BOX_UP_TEE, BOX_BOTTOM_RIGHT);
    draw_position(v);
    scr_goto(COLUMN_LEGEND_ROW, COLUMN_LEGEND_COL);
    scr_puts(LEGEND_COLUMNS);
    draw_import_key_bar(s, KEY_BAR_COLUMNS);
}

// The cursor onto the column of that index, the window following it.
void move_to(ColumnsView& v, int index) {
    const int was = v.current;
    v.current = index;
    int top = std::min(v.top, index);
    if (index >= top + COLUMN_LIST_ROWS) top = index - COLUMN_LIST_ROWS + 1;
    if (top != v.top) {
        v.top = top;
        draw_column_list(v);
    } else {
        draw_column_line(v, was);
        draw_column_line(v, index);
    }
    draw_position(v);
}

// Up or Down a column, PgUp or PgDn a window; there is none before the first or
// after the last.
void step(ColumnsView& v, int by) {
    const int last = column_count(v) - 1;
    if (last < 0 || (by < 0 && v.current == 0) || (by > 0 && v.current == last)) {
        scr_bell();
        return;
    }
    move_to(v, std::clamp(v.current + by, 0, last));
}

// A role given takes its place on every line of the window that lost one.
void change_role(ColumnsView& v, ColumnRole role) {
    if (column_count(v) == 0) {
        scr_bell();
        return;
    }
    give_role(v.roles, v.current, role);
    draw_column_list(v);
}

const char* missing_text(const CsvColumns& columns) {
    const bool amount = columns.amount != 0 || (columns.debit != 0 && columns.credit != 0);
    if (columns.date == 0 && !amount) return MSG_NEED_DATE_AND_AMOUNT;
    return columns.date == 0 ? MSG_NEED_DATE : MSG_NEED_AMOUNT;
}

const RoleKey* role_key(int16_t key) {
    for (const RoleKey& k : ROLE_KEYS)
        if (upper_case(key) == k.letter) return &k;
    return nullptr;
}

}  // namespace

std::optional<CsvColumns> ask_csv_columns(LedrikState& s, const CsvTable& table, const CsvColumns& proposed) {
    ColumnsView v{&table, roles_of(proposed, table_columns(table)), 0, 0};
    draw_columns_screen(s, v);
    for (;;) {
        scr_goto(column_count(v) == 0 ? LIST_FIRST_ROW : row_of(v, v.current), COLUMN_ROLE_COL);
        const int16_t key = question_key(s);
        clear_question_message();
        if (is_drop_key(key)) return std::nullopt;
        if (const RoleKey* k = role_key(key)) {
            change_role(v, k->role);
            continue;
        }
        switch (key) {
        case KEY_UP: step(v, -1); break;
        case KEY_DOWN: step(v, 1); break;
        case KEY_PGUP: step(v, -COLUMN_LIST_ROWS); break;
        case KEY_PGDN: step(v, COLUMN_LIST_ROWS); break;
        case KEY_HOME: step(v, -v.current); break;
        case ' ':
            if (column_count(v) > 0) change_role(v, next_free_role(v.roles, v.current));
            else scr_bell();
            break;
        case KEY_DEL:
        case KEY_BACKSPACE_CHAR:
        case KEY_DEL_CHAR: change_role(v, ColumnRole::none); break;
        case KEY_F4:
        case KEY_CR: {
            const CsvColumns columns = columns_of(v.roles);
            if (csv_columns_complete(columns)) return columns;
            scr_bell();
            show_question_message(missing_text(columns));
            break;
        }
        default: scr_bell(); break;
        }
    }
}
