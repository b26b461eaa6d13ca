#pragma once
// The records screen: every mission stage and parking level with its best time, the coins it paid
// and a "Race your ghost" button that starts its time trial, four courses to a page.

#include <vector>

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Shows the records of all_courses() a page at a time on `rows`: each row object holds a Text
/// child "Label" and a Button child "Race" (interactable only when the course may be raced); `title`
/// tells the page. `Show` switches `screen` on and `hide` off, `Close` the other way round; `NextPage`
/// and `PreviousPage` turn the pages (wrapping round).
class RecordsScreen final : public Script {
public:
    ObjectRef screen;             ///< the records panel
    ObjectRef hide;               ///< the panel it covers (the main menu's buttons)
    ObjectRef title;              ///< Text: "Records 1 / 10"
    std::vector<ObjectRef> rows;  ///< the rows of a page

    void start();
    /// Shows the screen at its first page.
    void Show();
    /// Hides the screen.
    void Close();
    /// Turns to the next page (after the last: the first).
    void NextPage();
    /// Turns to the previous page (before the first: the last).
    void PreviousPage();

    /// The page shown, from 0.
    int page() const { return page_; }

    template <class O>
    static void operations(O& o) {
        o("Show", &RecordsScreen::Show);
        o("Close", &RecordsScreen::Close);
        o("NextPage", &RecordsScreen::NextPage);
        o("PreviousPage", &RecordsScreen::PreviousPage);
    }

    template <class V>
    void fields(V& v) {
        v("screen", screen);
        v("hide", hide);
        v("title", title);
        v("rows", rows);
    }

private:
    void fill();
    void race(int row);
    int pages() const;

    int page_ = 0;
};

}  // namespace hw
