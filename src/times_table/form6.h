#pragma once

#include "common/drillscreen.h"

#include <array>
#include <optional>

class Cell;
class QLabel;

// The times-table drill: nine rows a × b = answer that "出題" steps through the tables of 1 to
// 9. The a and b fields are free text, so a parent may type any number into them, or anything
// at all.
class Form6 : public DrillScreen
{
    Q_OBJECT
public:
    static constexpr int rowCount = 9;

    explicit Form6(QWidget *parent = nullptr);

    Screen screen() const override { return Screen::Form6; }
    QList<Graded> gradedRows() const override;
    QList<QStringList> operandTexts() const override;
    std::unique_ptr<DrillScreen> makeAnother() const override { return std::make_unique<Form6>(); }

private:
    void setProblems();
    void grade();
    void reset();
    void fillFirstTable();
    std::optional<double> multiplicand(int row) const;

    // One row a × b = given, with its mark and the correct answer "こたえあわせ" shows.
    struct Row
    {
        Cell *a = nullptr;
        Cell *b = nullptr;
        Cell *given = nullptr;
        QLabel *mark = nullptr;
        QLabel *answer = nullptr;
    };
    std::array<Row, rowCount> m_rows;
};
