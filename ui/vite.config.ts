import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The application configuration names the output folder (relative to native/) and the
// server that development builds of the program (KELU_DEV_SERVER) load the page from.
const appConfig = JSON.parse(readFileSync(new URL("../config/kelutext.json", import.meta.url), "utf8"));
const outDir = fileURLToPath(new URL(appConfig.frontend, new URL("../native/", import.meta.url)));
const devServer = new URL(appConfig.dev_server);

// The page is served from app://localhost/ with a strict script policy: no inline scripts,
// no polyfill that would fetch module preloads, and no manifest in the output.
export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  server: { host: devServer.hostname, port: Number(devServer.port), strictPort: true },
  build: {
    outDir,
    emptyOutDir: true,
    target: "es2022",
    manifest: false,
    modulePreload: { polyfill: false },
    // The main script is the whole application with React and the editor core (about 700 kB);
    // only the languages are split off.
    chunkSizeWarningLimit: 1000,
  },
  test: {
    environment: "jsdom",
    setupFiles: ["src/testSetup.ts"],
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
  },
});
