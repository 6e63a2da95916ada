#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.hpp"
#include "platform/render/TextureRecipe.hpp"

namespace bq {
namespace {

// A damaged recipe is a field error with its reason, never the JSON library's own exception.
TEST(TextureRecipe, AWrongValueIsAFieldError) {
    const char* cases[] = {
        R"({"kind": 64})",
        R"({"kind": "plaid"})",
        R"({"kind": "checker", "colors": ["#ffffff"]})",
        R"({"kind": "checker", "size": 4096})",
        R"("checker")",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LoadContext ctx;
        TextureRecipe r;
        EXPECT_THROW(fromJson(nlohmann::json::parse(text), r, ctx), FieldError);
    }
    LoadContext ctx;
    TextureRecipe r;
    EXPECT_NO_THROW(fromJson(nlohmann::json::parse(R"({"kind": "dots", "cells": 4, "size": 64})"), r, ctx));
    EXPECT_EQ(r.kind, TextureKind::Dots);
}

// A heart icon: its middle in the fill colour, its rim darker, its corners see-through, its edge
// partly covered so it stays smooth when shown small.
TEST(TextureRecipe, AHeartIsFilledRimmedAndClearAround) {
    TextureRecipe r;
    r.kind = TextureKind::Heart;
    r.first = {255, 0, 0, 255};
    r.second = {0, 0, 255, 255};
    r.size = 64;
    const auto px = r.pixels();
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(at(32, 32)[0], 255); // the middle is the fill
    EXPECT_EQ(at(32, 32)[3], 255);
    EXPECT_EQ(at(0, 0)[3], 0); // the corners are clear, and the cleft at the top middle
    EXPECT_EQ(at(63, 63)[3], 0);
    EXPECT_EQ(at(32, 6)[3], 0);
    int rim = 0, partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            rim += at(x, y)[2] > 200 && at(x, y)[3] == 255;
            partial += at(x, y)[3] > 0 && at(x, y)[3] < 255;
        }
    EXPECT_GT(rim, 100);
    EXPECT_GT(partial, 50);
}

} // namespace
} // namespace bq
