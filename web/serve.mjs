// Serves the browser build on 127.0.0.1 with the two headers that cross-origin isolation needs
// (without them the game's threads have no shared memory). Usage: node web/serve.mjs DIR [PORT]
// [MORE DIRS...]: files are looked for in DIR, then in each further folder.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".css": "text/css", ".wasm": "application/wasm", ".json": "application/json", ".data": "application/octet-stream",
  ".png": "image/png",
};

export function serve(roots, port = 0, host = "127.0.0.1") {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    const rel = path.normalize(name === "/" ? "/index.html" : name).replace(/^(\.\.[/\\])+/, "");
    for (const root of roots) {
      const file = path.join(root, rel);
      if (!file.startsWith(path.resolve(root))) break;
      let stat;
      try {
        stat = fs.statSync(file);
      } catch {
        continue;
      }
      if (!stat.isFile()) continue;
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": stat.size,
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
        "Cache-Control": "no-cache",
      });
      if (req.method === "HEAD") return res.end();
      fs.createReadStream(file).pipe(res);
      return;
    }
    res.writeHead(404, { "Content-Type": "text/plain" });
    res.end(`${name}: not found\n`);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir, port, ...more] = process.argv.slice(2);
  if (!dir) {
    console.error("usage: node web/serve.mjs DIR [PORT] [MORE DIRS...]");
    process.exit(2);
  }
  const server = await serve([path.resolve(dir), ...more.map((d) => path.resolve(d))], Number(port || 8080));
  const { address, port: p } = server.address();
  console.log(`Bonquil is served at http://${address}:${p}/ (Ctrl-C stops it)`);
}
