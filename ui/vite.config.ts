import { defineConfig } from "vitest/config";

// The page is served from app://localhost/ with a strict script policy: no inline scripts,
// no polyfill that would fetch module preloads, and no manifest in the output.
export default defineConfig({
  root: import.meta.dirname,
  base: "/",
  // Development builds of the program (KELU_DEV_SERVER) load the page from this server.
  server: { port: 5175, strictPort: true },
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
