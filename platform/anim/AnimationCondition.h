#pragma once

#include <string>

// One test of a controller parameter that a transition needs to pass. A trigger passes while it is set
// (and is used up when its transition is taken); a bool is compared with true or false; an integer with
// a threshold.
struct AnimationCondition {
    enum class Test { If, IfNot, Equals, NotEqual, Greater, Less };

    std::string parameter;
    Test test = Test::If;
    int threshold = 0;

    // A trigger is set, or a bool is true.
    static AnimationCondition If(std::string parameter) { return {std::move(parameter), Test::If, 0}; }
    // A bool is false.
    static AnimationCondition IfNot(std::string parameter) { return {std::move(parameter), Test::IfNot, 0}; }
    static AnimationCondition Equals(std::string parameter, int value) {
        return {std::move(parameter), Test::Equals, value};
    }
    static AnimationCondition NotEqual(std::string parameter, int value) {
        return {std::move(parameter), Test::NotEqual, value};
    }
    static AnimationCondition Greater(std::string parameter, int value) {
        return {std::move(parameter), Test::Greater, value};
    }
    static AnimationCondition Less(std::string parameter, int value) {
        return {std::move(parameter), Test::Less, value};
    }
};
