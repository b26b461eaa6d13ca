/*
 * Shows the course records page by page and starts a time trial from a row's button. The page
 * number is the main state: every way of opening or turning sets it and then refills the rows, and
 * both the row texts and the buttons work out their course from page, row count and row number.
 * Opening also remembers which panels it hid, so that closing brings back just those.
 */
#include "records/RecordsScreen.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "records/RecordKeeper.h"
#include "records/course_ids.h"
#include "records/record_book.h"
#include "records/time_trial.h"

namespace hw {
namespace {

// Looks at direct children only and takes the first with that name.
GameObject* child_named(GameObject& parent, std::string_view name) {
    for (GameObject* child : parent.children())
        if (child && child->name() == name) return child;
    return nullptr;
}

}  // namespace

void RecordsScreen::start() {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i].get();
        GameObject* race_object = row ? child_named(*row, "Race") : nullptr;
        Button* button = race_object ? race_object->get_component<Button>() : nullptr;
        if (!button) {
            world().log().warning("RecordsScreen: row " + std::to_string(i + 1) + " has no \"Race\" button");
            continue;
        }
        const int index = static_cast<int>(i);
        // The listener keeps the row number, not a course, so one registration serves every page;
        // race finds the course when the button is pressed.
        button->add_listener(*this, [this, index] { race(index); });
    }
}

int RecordsScreen::pages() const {
    // Counts at least one row per page, so an empty list of rows does not divide by zero. The
    // division rounds up: 40 courses on 4 rows make 10 pages, on 3 rows 14.
    const int per_page = std::max<int>(static_cast<int>(rows.size()), 1);
    const int courses = static_cast<int>(records::all_courses().size());
    return (courses + per_page - 1) / per_page;
}

void RecordsScreen::Show() {
    open(0);
}

void RecordsScreen::ShowCourse(std::string course) {
    const std::optional<records::CourseId> id = records::parse_course(course);
    if (!id) world().log().warning("RecordsScreen: \"" + course + "\" is no course; the first page is shown");
    open(id ? page_of(*id) : 0);
}

void RecordsScreen::ShowLast() {
    std::optional<records::CourseId> last;
    // Takes the first answer among the roots; a keeper that has timed nothing does not end the
    // search.
    for (GameObject* root : world().scene_roots())
        if (root && !last)
            if (const RecordKeeper* keeper = root->get_component_in_children<RecordKeeper>())
                last = keeper->last();
    open(last ? page_of(*last) : 0);
}

int RecordsScreen::page_of(const records::CourseId& course) const {
    const std::vector<records::CourseId> courses = records::all_courses();
    const auto at = std::find(courses.begin(), courses.end(), course);
    // Stage 2 of mission 3 is at index 7 in the course list, so with four rows it is on page 7 / 4
    // = 1, the second page. A course not in the list gives page 0.
    const int per_page = std::max<int>(static_cast<int>(rows.size()), 1);
    return at == courses.end() ? 0 : static_cast<int>(at - courses.begin()) / per_page;
}

void RecordsScreen::open(int page) {
    page_ = page;
    // Must be read before the screen is switched on. If it is already open, its covers are already
    // hidden, and collecting them again would lose the list that Close needs.
    const bool already_open = screen.get() && screen.get()->active_self();
    if (!already_open) {
        covered_.clear();
        for (const ObjectRef& cover : covers)
            if (GameObject* panel = cover.get(); panel && panel->active_self()) {
                panel->set_active(false);
                covered_.push_back(cover);
            }
    }
    if (GameObject* covered = hide.get()) covered->set_active(false);
    if (GameObject* panel = screen.get()) panel->set_active(true);
    fill();
}

void RecordsScreen::Close() {
    if (GameObject* panel = screen.get()) panel->set_active(false);
    if (GameObject* covered = hide.get()) covered->set_active(true);
    // The list is emptied as it is taken, so a second Close does not show panels that were hidden
    // by an earlier opening.
    for (const ObjectRef& cover : std::exchange(covered_, {}))
        if (GameObject* panel = cover.get()) panel->set_active(true);
}

void RecordsScreen::NextPage() {
    page_ = (page_ + 1) % pages();
    fill();
}

void RecordsScreen::PreviousPage() {
    // The page count is added first because the remainder of -1 would be negative in C++: from
    // page 0 of 10, (0 + 9) % 10 gives 9.
    page_ = (page_ + pages() - 1) % pages();
    fill();
}

void RecordsScreen::fill() {
    const std::vector<records::CourseId> courses = records::all_courses();
    if (GameObject* heading = title.get())
        if (Text* text = heading->get_component<Text>())
            text->set_text("Records " + std::to_string(page_ + 1) + " / " + std::to_string(pages()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i].get();
        if (!row) continue;
        // With four rows, row 1 of page 2 is index 9, the tenth course. Rows past the end of the
        // list are hidden, which leaves a short last page.
        const std::size_t at = static_cast<std::size_t>(page_) * rows.size() + i;
        row->set_active(at < courses.size());
        if (at >= courses.size()) continue;
        const records::CourseRecord record = records::read_record(world().prefs(), courses[at]);
        if (GameObject* label = child_named(*row, "Label"))
            if (Text* text = label->get_component<Text>())
                text->set_text(records::course_title(courses[at]) + "   " +
                               records::time_text(record.best_ms) + "   " +
                               (record.coins > 0 ? std::to_string(record.coins) + " coins" : "-"));
        // Filled by can_trial but not shown; here only the yes or no decides whether the button
        // can be pressed.
        std::string why;
        if (GameObject* race_object = child_named(*row, "Race"))
            if (Button* button = race_object->get_component<Button>())
                button->set_interactable(records::can_trial(world().prefs(), courses[at], why));
    }
}

// Uses the same index formula as fill, and the two must stay alike for a button to start the
// course its row shows.
void RecordsScreen::race(int row) {
    const std::vector<records::CourseId> courses = records::all_courses();
    const std::size_t at = static_cast<std::size_t>(page_) * rows.size() + static_cast<std::size_t>(row);
    if (at >= courses.size()) return;
    std::string why;
    if (!records::start_trial(world(), courses[at], why)) world().log().warning("Race your ghost: " + why);
}

}  // namespace hw
