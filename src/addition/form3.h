#pragma once

#include "common/columnscreen.h"

// The addition drill and the start screen: six column additions of up to two digits each.
class Form3 : public ColumnScreen
{
    Q_OBJECT
public:
    explicit Form3(QWidget *parent = nullptr);

    Screen screen() const override { return Screen::Form3; }
    std::unique_ptr<DrillScreen> makeAnother() const override { return std::make_unique<Form3>(); }

private:
    QList<double> results(std::span<const double> numbers) const override;
};
