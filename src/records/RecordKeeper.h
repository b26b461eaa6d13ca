#pragma once
// Times every mission stage and parking level driven in its scene, keeps the records, shows the
// splits and the finish panel's best time, and plays a course as a time trial when asked.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/script.h"
#include "records/course_ids.h"
#include "records/ghost_track.h"
#include "records/record_book.h"

namespace hw {

/// Placed once in a driving scene. Looks at the course triggers before every fixed step and after
/// the frame's last one, and counts the fixed steps from the step a course's start trigger is taken
/// to the step its finish trigger is (so a run's time does not depend on how frames fall); at each checkpoint
/// taken it shows on `split` the stage time and the difference to the best run's split (sign,
/// "ahead"/"behind" and green or red); when the finish trigger removes itself the run is written as a record
/// (records::record_finish) and `finishBest` on the finish panel tells the best time and "New record" when it
/// is one. A time-out or a death (the finish switched off, never taken) writes nothing. When "record.trial"
/// names one of the scene's courses the scene plays it as a time trial: its stage is shown and the scene's
/// other courses hidden, its finish pays nothing and unlocks nothing, its coin pick-ups are taken away. The
/// best run's ghost drives `ghost` unless ghosts are switched off: dressed as the recorded car's template
/// (its model and paint, see-through, without collider; the object's own box stands in when the template
/// is missing).
class RecordKeeper final : public Script {
public:
    ObjectRef split;            ///< Text in the notices slot: the split at the checkpoint just taken
    ObjectRef finishBest;       ///< Text on the finish panel: the best time, "New record"
    ObjectRef ghost;            ///< the ghost car shown over the best run ("" none)
    float splitSeconds = 3.0f;  ///< real seconds a split stays on screen

    void start();
    void fixed_update();
    void update();

    /// The course being timed, or none.
    std::optional<records::CourseId> running() const;
    /// The course timed last (running now or finished, timed-out or left since), or none yet.
    std::optional<records::CourseId> last() const { return last_; }
    /// Fixed steps counted since the running course's start was taken.
    int steps() const { return steps_; }
    /// True when this scene plays a time trial.
    bool trial() const { return trial_.has_value(); }

    template <class V>
    void fields(V& v) {
        v("split", split);
        v("finishBest", finishBest);
        v("ghost", ghost);
        v("splitSeconds", splitSeconds);
    }

private:
    struct Course {
        records::CourseId id;
        ObjectRef root;
        ObjectRef start;
        ObjectRef finish;
        std::vector<ObjectRef> checkpoints;
        std::vector<bool> was_shown;
        std::vector<bool> taken;
        std::vector<ObjectRef> coins;
        bool start_was_on = true;
    };

    void find_courses();
    void look();
    void begin_trial();
    void watch(Course& course);
    void take_checkpoint(Course& course, std::size_t index);
    void finish(Course& course);
    void tell(const std::string& line);
    void show_split(const std::string& text, bool ahead);
    void drive_ghost();
    void dress(const std::string& car);
    void add_pose();

    std::vector<Course> courses_;
    /// The world's hierarchy and switch stamps at the latest look: while both stay, no trigger
    /// changed and a look would find nothing.
    std::uint64_t looked_hierarchy_ = 0;
    std::uint64_t looked_switches_ = 0;
    std::optional<records::CourseId> trial_;
    int running_ = -1;
    std::optional<records::CourseId> last_;
    int steps_ = 0;
    std::vector<std::int32_t> splits_;
    records::CourseRecord best_;
    std::int32_t coins_before_ = 0;
    float split_left_ = 0.0f;
    bool trial_ready_ = false;
    GhostRecorder recorder_;
    std::optional<GhostTrack> replay_;
    int replay_step_ = 0;
    std::string dressed_as_;
};

}  // namespace hw
