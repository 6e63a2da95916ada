/*
 * Turns a sprite name into a texture in two cached steps: the JSON file becomes a recipe shared by
 * all renderers, then each renderer makes its own texture from it. Both steps store failures as
 * well, so a bad name costs one file read. After that, a renderer that has asked before is
 * answered from its name map alone.
 */
#include "platform/ui/UiSprites.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/JsonFields.hpp"
#include "platform/core/JsonText.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/RendererLifetime.hpp"
#include "platform/render/TextureCache.hpp"

namespace bq {

UiSprites& UiSprites::instance() {
    static UiSprites sprites;
    return sprites;
}

UiSprites::UiSprites() {
    // Drops the cache and the name map together, so a new renderer at the same address cannot find
    // stale pointers.
    RendererLifetime::destroying().subscribe([this](SDL_Renderer& r) { textures_.erase(&r); });
}

// At process exit the renderers are gone; their textures go with them.
UiSprites::~UiSprites() {
    // Giving up the pointer keeps the TextureCache destructor from running.
    for (auto& [renderer, per] : textures_)
        (void)per.cache.release();
}

const std::optional<TextureRecipe>& UiSprites::recipe(const std::string& name) {
    if (auto it = recipes_.find(name); it != recipes_.end()) return it->second;
    // The empty slot goes in before the file is read, so a failed open or parse leaves a
    // remembered nullopt.
    std::optional<TextureRecipe>& slot = recipes_[name];
    const std::filesystem::path file = Engine::current().asset("sprites/" + name + ".json");
    std::ifstream in(file);
    if (!in) {
        Log::error("interface sprite \"", name, "\": no file ", file.string());
        return slot;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const nlohmann::json doc = JsonText::parse(text);
        if (!doc.is_object() || !doc.contains("texture")) throw FieldError("expected {\"texture\": {...}}");
        LoadContext ctx;
        ctx.file = file.string();
        TextureRecipe r;
        fromJson(doc["texture"], r, ctx);
        // Assigned only after fromJson returns, so a throw partway leaves no half-read recipe.
        slot = r;
    } catch (const JsonTextError& e) {
        Log::error(file.string(), ": ", e.what());
    } catch (const std::exception& e) {
        Log::error(file.string(), ": texture: ", e.what());
    }
    return slot;
}

SDL_Texture* UiSprites::get(SDL_Renderer& renderer, const std::string& name) {
    PerRenderer& per = textures_[&renderer];
    if (auto it = per.byName.find(name); it != per.byName.end()) return it->second;
    const std::optional<TextureRecipe>& r = recipe(name);
    if (!per.cache) per.cache = std::make_unique<TextureCache>(renderer);
    SDL_Texture* t = r ? per.cache->get(*r) : nullptr;
    per.byName.emplace(name, t); // a missing sprite is remembered too
    return t;
}

} // namespace bq
