import { readFileSync } from "node:fs";
import { defineConfig } from "vitest/config";

// Development builds of the program (KELU_DEV_SERVER) load the page from the server that the
// application configuration names.
const devServer = new URL(
  JSON.parse(readFileSync(new URL("../config/kelutext.json", import.meta.url), "utf8")).dev_server,
);

// The page is served from app://localhost/ with a strict script policy: no inline scripts,
// no polyfill that would fetch module preloads, and no manifest in the output.
export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  server: { host: devServer.hostname, port: Number(devServer.port), strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    manifest: false,
    modulePreload: { polyfill: false },
  },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
  },
});
