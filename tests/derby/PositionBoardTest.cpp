/*
 * Checks that each place operation of the position board writes a fixed set of six names. Board
 * builds the object with its labels, and kPlaces holds the expected rows for each operation. That
 * table supplies both the operation under test and the one run just before it, so leftovers from
 * every earlier display are tried. The remaining tests cover ShowPositions, an unbound row and the
 * opponent count read at the start.
 */
#include <array>
#include <string>
#include <vector>

#include "DerbyFixture.h"
#include "derby/PositionController.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace engine;
using derbytest::DerbyTest;
using zunk::PositionController;

namespace {

using Names = std::array<std::string, 6>;

// A board with six place labels and six name rows, as a scene configures it.
struct Board {
    PositionController* board = nullptr;
    // Plain pointers to the labels, kept apart from the board's own slots so that a label can
    // still be read after its slot is reset.
    std::array<Text*, 6> names{};
    std::array<Text*, 6> places{};

    Board() {
        GameObject* go = GameObject::Create("PositionBoard");
        board = go->AddComponent<PositionController>();
        // The board has a separately named field for each row. Listing their addresses in place
        // order lets the loop below bind them by index.
        Ref<Text>* nameSlots[] = {&board->FirstPosNameSlot, &board->SecPosNameSlot,
                                  &board->ThirdPosNameSlot, &board->FourthPosNameSlot,
                                  &board->FifthPosNameSlot, &board->SixthPosNameSlot};
        Ref<Text>* placeSlots[] = {&board->FirstPosTextSlot, &board->SecPosTextSlot,
                                   &board->ThirdPosTextSlot, &board->FourthPosTextSlot,
                                   &board->FifthPosTextSlot, &board->SixthPosTextSlot};
        const char* labels[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
        for (int i = 0; i < 6; ++i) {
            GameObject* row = GameObject::Create("Row" + std::to_string(i + 1), &go->transform());
            board->Slots.push_back(row);
            places[i] = GameObject::Create("Place", &row->transform())->AddComponent<Text>();
            places[i]->text = labels[i];
            names[i] = GameObject::Create("Name", &row->transform())->AddComponent<Text>();
            // A dash marks a name row that no operation has written yet.
            names[i]->text = "-";
            *placeSlots[i] = places[i];
            *nameSlots[i] = names[i];
        }
    }
    Names Shown() const {
        Names shown;
        for (int i = 0; i < 6; ++i) shown[i] = names[i]->text;
        return shown;
    }
};

struct PlaceCase {
    const char* operation;
    // The expected names from the top row to the bottom one.
    Names rows;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.operation;
}

// The player's name stands on the row of its place, while the opponents' order differs from case
// to case and is fixed by the operation. Other tests index this table, so index 2 has to stay
// ShowThirdPosition.
const PlaceCase kPlaces[] = {
    {"ShowFirstPosition", {"myPlayer", "Charles", "John", "David", "Phillip", "Ben"}},
    {"ShowSecondPosition", {"Charles", "myPlayer", "John", "Phillip", "David", "Ben"}},
    {"ShowThirdPosition", {"John", "Charles", "myPlayer", "Phillip", "Ben", "David"}},
    {"ShowFourthPosition", {"David", "Ben", "Phillip", "myPlayer", "Charles", "John"}},
    {"ShowFifthPosition", {"Charles", "Ben", "Phillip", "David", "myPlayer", "John"}},
    {"ShowSixthPosition", {"Charles", "Ben", "Phillip", "David", "John", "myPlayer"}},
};

class PositionBoardTest : public DerbyTest, public ::testing::WithParamInterface<PlaceCase> {};

// Called by name, as a scene's event binds it: whatever the board showed before and however many
// opponents were chosen, the operation writes its six names and leaves the place labels alone.
TEST_P(PositionBoardTest, EachOperationWritesItsSixNames) {
    const PlaceCase& c = GetParam();
    for (int opponents : {0, 2, 5}) {
        SCOPED_TRACE("OpponentsNum " + std::to_string(opponents));
        // Stored before the board runs its first frame, which is when TotalOpponents is read.
        PlayerPrefs::SetInt("OpponentsNum", opponents);
        Board b;
        rt->Step();
        EXPECT_EQ(b.board->TotalOpponents, opponents);
        // The list includes the tested operation itself, so each one is checked after all six, for
        // every opponent count: 18 checks in all.
        for (const PlaceCase& before : kPlaces) {
            b.board->gameObject().SendMessage(before.operation);
            b.board->gameObject().SendMessage(c.operation);
            EXPECT_EQ(b.Shown(), c.rows) << "after " << before.operation;
        }
        const Names labels{"1st", "2nd", "3rd", "4th", "5th", "6th"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(b.places[i]->text, labels[i]);
        // Removes this board and runs a frame before the next opponent count builds its own.
        Destroy(&b.board->gameObject());
        rt->Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PositionBoardTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.operation); });

TEST_F(DerbyTest, ShowPositionsLeavesTheRowsAndAnUnsetRowIsReportedNotWritten) {
    Board b;
    rt->Step();
    b.board->ShowThirdPosition();
    b.board->ShowPositions();
    EXPECT_EQ(b.Shown(), kPlaces[2].rows);

    // Only the board's reference is dropped. The label still exists and can be read through
    // b.names.
    b.board->FifthPosNameSlot.reset();
    LogCapture log;
    b.board->ShowFirstPosition();
    EXPECT_EQ(log.Count("row 5 has no name text"), 1);
    EXPECT_EQ(b.names[0]->text, "myPlayer");
    // ShowThirdPosition left "Ben" here, and ShowFirstPosition would have written "Phillip".
    EXPECT_EQ(b.names[4]->text, "Ben") << "the row no longer bound keeps what it showed";
    // This row changed from "David" to "Ben", so the operation carried on past the unset row.
    EXPECT_EQ(b.names[5]->text, "Ben");
}

TEST_F(DerbyTest, TheBoardReadsNoOpponentsWhenNoneWereChosen) {
    Board b;
    rt->Step();
    EXPECT_EQ(b.board->TotalOpponents, 0);
}

}  // namespace
