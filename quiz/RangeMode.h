/*
 * Selects the number range that QuestionGenerator::generate draws a question from.
 */
#pragma once

enum class RangeMode { UpTo20, UpTo100, ThreeDigits, FourDigits };
