// A static file server for the page on the loopback address: `node page_server.js DIR
// [PORT]` serves DIR and prints its address; required, serve(dir, port) does the same.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

// Resolves with the server once it listens; port 0 takes a free one.
function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    const inside = file === root || file.startsWith(root + path.sep);
    const target = inside && fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    if (!inside || !fs.existsSync(target)) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(target)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    fs.createReadStream(target).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node page_server.js DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port || 8080)).then(
    (server) => console.log('fistlab: the page is at http://127.0.0.1:' + server.address().port + '/ (Ctrl-C stops)'),
    (failure) => {
      console.error('fistlab: cannot serve the page: ' + failure.message);
      process.exit(1);
    },
  );
}

module.exports = { serve };
