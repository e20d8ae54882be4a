// A small static server for the site on 127.0.0.1: the browser tests start one of their own, and
// scripts/web-serve uses it to play the site locally. It notes every request it cannot answer.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

export function serve(root, port = 0) {
  const top = path.resolve(root);
  const misses = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let name;
    try {
      name = decodeURIComponent(url.pathname);
    } catch {
      name = '\0';
    }
    let file = path.join(top, path.normalize(name));
    const inside = file === top || file.startsWith(top + path.sep);
    if (inside && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (!inside || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      misses.push(url.pathname);
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const size = fs.statSync(file).size;
    res.writeHead(200, {
      'Content-Type': kTypes[path.extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () =>
      resolve({
        port: server.address().port,
        url: `http://127.0.0.1:${server.address().port}/`,
        misses,
        close: () => new Promise((done) => server.close(done)),
      })
    );
  });
}

// node server.mjs SITE_DIR [PORT]
if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`usage: server.mjs SITE_DIR [PORT]  (no index.html in ${root || 'the folder given'})`);
    process.exit(2);
  }
  serve(root, Number(port || 8080)).then(
    (s) => console.log(`Serving ${root} at ${s.url} (Ctrl-C stops)`),
    (e) => {
      console.error(`server.mjs: cannot listen on 127.0.0.1:${port || 8080}: ${e.message}`);
      process.exit(1);
    }
  );
}
