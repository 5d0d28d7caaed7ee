import { language } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { loadLegacyMode } from "./legacy";

describe("loadLegacyMode", () => {
  it("defines a stream language from the named export of the mode's module", async () => {
    const ext = await loadLegacyMode(Promise.resolve({ demo: { name: "demo", token: () => null } }), "demo");
    expect(EditorState.create({ extensions: ext }).facet(language)?.name).toBe("demo");
  });

  it("fails, without throwing at the call, when the chunk cannot be fetched", async () => {
    const failed = Promise.reject(new TypeError("Failed to fetch dynamically imported module"));
    const loading = loadLegacyMode<"shell", unknown>(failed, "shell");
    await expect(loading).rejects.toThrow("Failed to fetch");
  });

  it("fails when the module lacks the export", async () => {
    const module = {} as { readonly shell: never };
    await expect(loadLegacyMode(Promise.resolve(module), "shell")).rejects.toThrow("shell");
  });
});
