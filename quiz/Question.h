#pragma once

struct Question {
    int left = 0;
    int right = 0;
    // 1 when the right number is the larger, else 0.
    int largerIndex = 0;
};
