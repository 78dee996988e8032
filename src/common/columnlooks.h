#pragma once

#include "ui/look.h"
#include "ui/spoken.h"

// Looks the column screens share.
namespace ColumnLooks {

// clang-format off
constexpr Rgb screenBackground = rgb(192, 192, 255);
constexpr Rgb buttonBackground = rgb(255, 224, 192);
constexpr Rgb navigationBackground = rgb(255, 192, 192);
constexpr Rgb homepageBackground = rgb(0, 255, 0);
constexpr Rgb markBackground = rgb(192, 255, 192);
constexpr Rgb red = rgb(255, 0, 0);

constexpr Look cell { .points = 15.75, .bold = true, .align = Align::Center, .maxLength = 1 };
constexpr Look sign { .points = 21.75, .bold = true, .background = screenBackground,
                      .align = Align::Center };
constexpr Look rule { .lineWidth = 3 };
constexpr Look thinLine {};
constexpr Look title { .points = 15.75, .bold = true, .background = rgb(128, 255, 128),
                       .border = true };
constexpr Look registerLabel { .text = screenBackground, .background = screenBackground };
constexpr Look panel { .points = 14.25, .bold = true, .background = rgb(255, 128, 128),
                       .border = true };
constexpr Look button { .background = buttonBackground };
constexpr Look navigation { .background = navigationBackground };
constexpr Look homepage { .points = 9, .bold = true, .background = homepageBackground };
constexpr Look frame { .background = screenBackground };
constexpr Look keypadFrame { .points = 9.75, .bold = true, .background = screenBackground };
// The mark and answer labels of a problem differ from screen to screen only in their size.
constexpr Look markLabel(double points)
{
    return { .points = points, .bold = true, .text = red, .background = markBackground,
             .border = true, .align = Align::Center };
}
constexpr Look answerLabel(double points)
{
    return { .points = points, .bold = true, .background = markBackground, .border = true,
             .align = Align::Center, .hidden = true };
}
constexpr Look key { .points = 18, .italic = true, .background = rgb(255, 255, 128) };

// "こたえあわせ" works only while a mouse button holds it down, which its caption cannot say.
constexpr Spoken reveal { .description = "おしているあいだ ただしいこたえが みえる" };

// The captions every column screen shares, as a child reads them: a voice reads kanji wrongly
// or not at all, so each is given in kana.
constexpr Spoken panelWords = Spoken::name("おかあさんのための しゅつだい ヘルプ");
constexpr Spoken movesWords = Spoken::name("いどう");
constexpr Spoken keypadWords = Spoken::name("にゅうりょくの ほじょだよ");
constexpr Spoken endWords = Spoken::name("おわる");

// clang-format on

} // namespace ColumnLooks
