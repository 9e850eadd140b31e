-- The hall's news line in both languages; a resource update replaces this file (scripts/run writes one with fresh).
return { en = "No news: the packaged resources", cn = "没有新消息：安装包里的资源", fresh = false }
