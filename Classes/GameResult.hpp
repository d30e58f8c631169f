#pragma once
// What a finished stage hands to the result screen: ten ints, in this order.
struct GameResult {
    int bestScore = 0; // the stage's record before the run
    int score = 0;
    int maxScore = 0;
    int money = 0;      // collected in the run
    int awardMoney = 0; // score / 4, rounded toward zero
    int spare = 0;      // always 0
    int medalCount = 0; // owned medals before the run
    int medalScore1 = 0;
    int medalScore2 = 0;
    int medalScore3 = 0;
};
