import { describe, expect, it } from "vitest";
import { invoke } from "./shell/core";

describe("bridge", () => {
  it("rejects a command when no native side answers", async () => {
    await expect(invoke("app_info")).rejects.toBeDefined();
  });
});
