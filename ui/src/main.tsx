import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./main.css";

// Placeholder until the window layout lands: the window's root component.
function App() {
  return (
    <main className="placeholder">
      <img src="/kelutext.svg" alt="" width={64} height={64} />
      <h1>KeluText</h1>
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
