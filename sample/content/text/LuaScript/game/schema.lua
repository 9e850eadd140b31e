-- The sproto schema of the sample's protocols. The sample server is built from this same file.
return [[
.package {
    type 0 : integer
    session 1 : integer
}
login 5001 {
    request { name 0 : string }
    response {
        greeting 0 : string
        serverTime 1 : integer
    }
}
echo 5002 {
    request { text 0 : string }
    response { text 0 : string }
}
]]
