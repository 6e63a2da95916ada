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

} // namespace
} // namespace bq
