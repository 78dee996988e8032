#pragma once

#include "common/columnscreen.h"

// The multiplication drill: two written multiplications of up to two digits by up to two digits,
// with both partial-product rows and the product row graded row by row, and three memo fields.
class Form1 : public ColumnScreen
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    Screen screen() const override { return Screen::Form1; }
    std::unique_ptr<DrillScreen> makeAnother() const override { return std::make_unique<Form1>(); }

private:
    QList<double> results(std::span<const double> numbers) const override;
};
