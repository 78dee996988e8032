#pragma once

#include "common/columnscreen.h"

// The subtraction drill: six column subtractions of up to three digits minus up to two.
class Form2 : public ColumnScreen
{
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

    Screen screen() const override { return Screen::Form2; }

private:
    void setProblems(const Mode &mode);
    void redrawTens(int problem);
    void reset();
    void grade();
};
