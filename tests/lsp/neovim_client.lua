-- Run by neovim_test.sh inside a headless Neovim: opens $ORVEX_SOURCE with
-- Neovim's built-in LSP client talking to $ORVEX_LSP, and writes to
-- $ORVEX_OUT what Neovim itself then holds: the buffer's diagnostics, the
-- hover text at $ORVEX_AT (line:column, zero-based) and where "go to
-- definition" from there puts the cursor.
local server, source, out = os.getenv('ORVEX_LSP'), os.getenv('ORVEX_SOURCE'), os.getenv('ORVEX_OUT')
local at_line, at_col = os.getenv('ORVEX_AT'):match('(%d+):(%d+)')
local result = { diagnostics = {}, errors = {} }

local function finish()
  local f = assert(io.open(out, 'w'))
  f:write(vim.fn.json_encode(result))
  f:close()
  vim.cmd('qa!')
end

local ok, err = pcall(function()
  vim.cmd('edit ' .. vim.fn.fnameescape(source))
  local buf = vim.api.nvim_get_current_buf()
  local client = vim.lsp.start_client({
    name = 'orvex-lsp',
    cmd = { server },
    root_dir = vim.fn.fnamemodify(source, ':p:h'),
  })
  assert(client, 'the client did not start')
  vim.lsp.buf_attach_client(buf, client)

  local want = tonumber(os.getenv('ORVEX_DIAGNOSTICS'))
  if not vim.wait(15000, function() return #vim.diagnostic.get(buf) >= want end, 20) then
    table.insert(result.errors, 'diagnostics did not come')
  end
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    table.insert(result.diagnostics, {
      lnum = d.lnum, col = d.col, end_col = d.end_col, severity = d.severity, message = d.message,
    })
  end
  table.sort(result.diagnostics, function(a, b) return a.lnum < b.lnum end)

  vim.api.nvim_win_set_cursor(0, { tonumber(at_line) + 1, tonumber(at_col) })
  local params = vim.lsp.util.make_position_params()
  local hover = vim.lsp.buf_request_sync(buf, 'textDocument/hover', params, 10000)
  for _, r in pairs(hover or {}) do
    if r.result then
      -- The text as Neovim shows it in its hover window.
      local lines = vim.lsp.util.convert_input_to_markdown_lines(r.result.contents)
      result.hover = table.concat(lines, '\n')
    end
  end

  local def = vim.lsp.buf_request_sync(buf, 'textDocument/definition', params, 10000)
  for _, r in pairs(def or {}) do
    if r.result then
      local loc = r.result[1] or r.result
      vim.lsp.util.jump_to_location(loc, 'utf-16')
      local cursor = vim.api.nvim_win_get_cursor(0)
      result.definition = {
        file = vim.api.nvim_buf_get_name(0), line = cursor[1], col = cursor[2],
      }
    end
  end
  vim.lsp.stop_client(client)
end)
if not ok then table.insert(result.errors, tostring(err)) end
finish()
