#pragma once
// The records screen: every mission stage and parking level with its best time, the coins it paid
// and a "Race your ghost" button that starts its time trial, four courses to a page.

#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"
#include "records/course_ids.h"

namespace hw {

/// Shows the records of all_courses() a page at a time on `rows`: each row object holds a Text
/// child "Label" and a Button child "Race" (interactable only when the course may be raced); `title`
/// tells the page. `Show` switches `screen` on and `hide` off, and of `covers` (the panels it may be
/// opened from, such as the map's mission briefings and finish panel) those shown then are hidden;
/// `Close` switches `screen` off and brings back `hide` and the covered panels it hid. `NextPage` and
/// `PreviousPage` turn the pages (wrapping round); `ShowCourse` opens at the page of one course,
/// `ShowLast` at the page of the course just driven.
class RecordsScreen final : public Script {
public:
    ObjectRef screen;               ///< the records panel
    ObjectRef hide;                 ///< the panel it covers (the main menu's buttons; unset: none)
    std::vector<ObjectRef> covers;  ///< panels it may be opened over; those shown are hidden meanwhile
    ObjectRef title;                ///< Text: "Records 1 / 10"
    std::vector<ObjectRef> rows;    ///< the rows of a page

    void start();
    /// Shows the screen at its first page.
    void Show();
    /// Shows the screen at the page holding `course` ("m3s2", "p4"); another text opens the first
    /// page with one warning.
    void ShowCourse(std::string course);
    /// Shows the screen at the page of the course the scene's RecordKeeper timed last (the first
    /// page when it timed none or the scene has no keeper).
    void ShowLast();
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
        o("ShowCourse", &RecordsScreen::ShowCourse);
        o("ShowLast", &RecordsScreen::ShowLast);
        o("Close", &RecordsScreen::Close);
        o("NextPage", &RecordsScreen::NextPage);
        o("PreviousPage", &RecordsScreen::PreviousPage);
    }

    template <class V>
    void fields(V& v) {
        v("screen", screen);
        v("hide", hide);
        v("covers", covers);
        v("title", title);
        v("rows", rows);
    }

private:
    void open(int page);
    int page_of(const records::CourseId& course) const;
    void fill();
    void race(int row);
    int pages() const;

    int page_ = 0;
    std::vector<ObjectRef> covered_;
};

}  // namespace hw
