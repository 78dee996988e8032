#pragma once

#include "common/columnscreen.h"

// The subtraction drill: six column subtractions of up to three digits minus up to two.
class Form2 : public ColumnScreen
{
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

    Screen screen() const override { return Screen::Form2; }
    std::unique_ptr<DrillScreen> makeAnother() const override { return std::make_unique<Form2>(); }

private:
    QList<double> results(std::span<const double> numbers) const override;
    void redrawTensPair(int problem) override;

    // The minuend's and the subtrahend's tens cell of each problem.
    QList<std::pair<Cell *, Cell *>> m_tens;
};
