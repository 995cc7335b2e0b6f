#include "fakes/WindowFixture.h"
#include "records/GameHistory.h"

#include <utility>
#include <vector>

// A game played in the real window leaves in the history the numbers its buttons showed, left
// first, beside how each question went.
TEST_F(Window, HistoryKeepsTheNumbersTheButtonsShowed) {
    open();
    const std::vector<std::pair<int, int>> pairs = {{3, 7},  {12, 9}, {0, 20}, {15, 14}, {8, 18},
                                                    {20, 1}, {5, 6},  {11, 2}, {19, 13}, {4, 16}};
    for (const auto& [left, right] : pairs) {
        source.push({pick(left, 21), pick(right, 21)});
    }
    click(form->controls().Command1);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        think(1500);
        // Every third question the smaller is pressed.
        const bool rightLarger = pairs[i].second > pairs[i].first;
        click(form->controls().Command3[(i % 3 == 2) != rightLarger ? 1 : 0]);
        wake();
    }
    const HistoryRead read = readHistory(folder.path().string());
    ASSERT_EQ(read.entries.size(), 1u);
    const GameSummary& game = read.entries[0].game;
    ASSERT_EQ(game.questions.size(), pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        ASSERT_TRUE(game.questions[i].numbers) << i;
        EXPECT_EQ(std::make_pair(game.questions[i].numbers->left, game.questions[i].numbers->right),
                  pairs[i])
            << i;
        EXPECT_EQ(game.questions[i].outcome,
                  i % 3 == 2 ? QuestionResult::Outcome::Wrong : QuestionResult::Outcome::Right)
            << i;
    }
}
